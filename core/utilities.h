// Shared text, number, path and geometry helpers: the program's one way of reading numbers and fields.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace core {

// Reads the longest leading decimal number of a text ("." always, blanks/tabs/LF skipped
// anywhere, "E"/"D" exponents); 0 when the text holds no number.
double leadingNumber(QStringView text);
double leadingNumber(const char* data, std::size_t size);
// Whether the text starts with a number leadingNumber reads (after blanks; "xyz" holds none).
bool holdsLeadingNumber(QStringView text);

// Nearest integer, halves to the even neighbour.
double roundHalfEven(double value);

// Rounded (half to even) value when it fits the 16/32-bit range, nothing otherwise.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// Leading-number reading of a setting-like text, rounded and range-checked; fallback when out of range.
std::int16_t textToInt16(QStringView text, std::int16_t fallback = 0);

// Shortest decimal text with up to 15 significant digits, "." separator, no trailing zeros.
QString shortestDecimal(double value, int significantDigits = 15);

inline constexpr int kFieldSlots = 25;
using FieldArray = std::array<QString, kFieldSlots>;

// Splits a line at a one-character separator into the 25 slots; the line becomes its trimmed
// NUL-cut form. Fields past the 25th are dropped; a trailing separator adds no empty field.
FieldArray splitFields(QString& line, QChar separator = QLatin1Char(','));

// Trims spaces only (tabs and line breaks are not blanks).
QString trimBlanks(QStringView text);
// Cuts before the first NUL and trims blanks.
QString nulCut(QStringView text);
// NUL cut, then up to two trailing and one leading CR/LF/TAB removed, then trimmed.
QString controlTrim(QStringView text);

// Parts of a path: 1 folder with its trailing separator, 2 file name, 3 base name, 4 extension.
// Both "\" and "/" separate folders.
QString pathPart(const QString& path, int part);
// Upper-case characters after the last "." of the trimmed name (the whole name when it has none).
QString extension(const QString& fileName);

// Spreadsheet address of a 0-based column and a row number: (0,1) "A1", (26,3) "AA3".
QString cellAddress(int column, int row);

// Ground distance in metres between two positions given as decimal-degree texts.
double flatDistance(const QString& lon1, const QString& lon2, const QString& lat1, const QString& lat2);
double groundDistance(double lon1, double lon2, double lat1, double lat2);

inline int smallerOf(int a, int b) { return a < b ? a : b; }

}  // namespace core
