// The column descriptor table built from a log's header line, and the fixed-width cell text.
#pragma once

#include "core/column_settings.h"

#include <QString>
#include <array>
#include <cstdint>

namespace logdata {

inline constexpr int kMaxColumns = 25;

// One column of the table; the attribute texts keep their stored form (tested as numbers).
struct Column {
  QString name;            // attribute 0
  bool present = false;    // attribute 1
  QString filter;          // attribute 2: "1" when shown
  QString maximum = "0";   // attribute 3
  QString previous = "0";  // attribute 4
  int width = 0;           // attribute 5
  int graphable = 0;       // attribute 6
  QString colour;          // attribute 7: colour number as decimal text
  QString minimum = "0";   // attribute 8

  bool shown() const;         // filter flag reads as the number 1
  bool drawnInGraph() const;  // present, graphable and shown
  // R + 256 G + 65536 B; a text outside 0..16777215 gives white.
  quint32 colourNumber() const;
};

// Columns of the last header that have fixed meanings; -1 when absent.
struct RememberedColumns {
  std::int16_t lon = -1;
  std::int16_t lat = -1;
  std::int16_t gpsHeight = -1;
  std::int16_t baroAlt = -1;
  std::int16_t notes = -1;
  std::int16_t gpsSpeed = -1;
  std::int16_t airspeed = -1;
};

class ColumnTable {
 public:
  // Rebuilds the table from a header line under the stored colours and filters of `settings`.
  // The filter flag of a column keeps its old text only where `settings` keeps it.
  void build(const QString& headerLine, const core::ColumnSettings& settings);

  Column& operator[](int c) { return m_columns[c]; }
  const Column& operator[](int c) const { return m_columns[c]; }
  // Columns before the first absent one.
  int presentCount() const;
  const RememberedColumns& positions() const { return m_positions; }
  RememberedColumns& positions() { return m_positions; }
  // The list header: the cells of the shown columns' names.
  QString listHeader() const;
  // The cell of a text in column c's width (empty width outside the table).
  QString cell(const QString& text, int c) const;

 private:
  std::array<Column, kMaxColumns> m_columns{};
  RememberedColumns m_positions;
};

// The field right-aligned in the column's width (rightmost characters kept) plus two blanks.
QString cellText(const QString& field, int width);

}  // namespace logdata
