#include "xlsx_spreadsheet.h"

#include "narrow_path.h"
#include "services.h"
#include "xlsx_check.h"

#include "core/c_numeric_locale.h"
#include "core/catalog.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

namespace {

// libxlsxwriter takes 0xRRGGBB; the program's colour numbers are R + 256 G + 65536 B.
lxw_color_t rgbOf(quint32 colourNumber) {
  const quint32 r = colourNumber & 0xFFu;
  const quint32 g = (colourNumber >> 8) & 0xFFu;
  const quint32 b = (colourNumber >> 16) & 0xFFu;
  return lxw_color_t((r << 16) | (g << 8) | b);
}

// The document name as a file name: characters that some file system refuses become "_".
QString fileTitle(const QString& documentName) {
  QString title = documentName.trimmed();
  for (QChar& ch : title) {
    if (ch.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(ch)) ch = QLatin1Char('_');
  }
  if (title.isEmpty() || title == QLatin1String(".") || title == QLatin1String(".."))
    title = QStringLiteral("Workbook");
  return title;
}

// About what Excel's General format shows of a number (at most 11 characters), for the column widths.
int shownLength(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return written.ec == std::errc() ? int(std::min<std::ptrdiff_t>(written.ptr - text, 11)) : 11;
}

// How often a closing workbook polls its progress callback (the progress window serves its queue then).
constexpr auto kClosePoll = std::chrono::milliseconds(20);

// The folders of workbooks handed to the spreadsheet program: it reads the file from there while
// this program runs, and they go when it ends.
std::vector<std::shared_ptr<QTemporaryDir>>& shownFolders() {
  static std::vector<std::shared_ptr<QTemporaryDir>> folders;
  return folders;
}

void keepUntilExit(std::shared_ptr<QTemporaryDir> folder) {
  static const bool registered = [] {
    qAddPostRoutine(removeShownWorkbooks);
    return true;
  }();
  (void)registered;
  shownFolders().push_back(std::move(folder));
}

// What closing a workbook came to: the library's answer, then whether its parts read back whole.
struct Closed {
  lxw_error error = LXW_NO_ERROR;
  QString cut;  // why the written package is not whole; empty when it is
};

// The library does not notice a temporary file that hit a full disk: the package is read back
// before the workbook is called written.
// A workbook written under a stand-in name (see XlsxWorkbook::open) gets its own name then.
Closed closeAndCheck(lxw_workbook* book, const QString& written, const QString& path) {
  Closed closed{workbook_close(book), QString()};
  if (closed.error == LXW_NO_ERROR && !workbookPartsWhole(written, &closed.cut) && closed.cut.isEmpty())
    closed.cut = QStringLiteral("the package could not be read back");
  if (closed.error == LXW_NO_ERROR && closed.cut.isEmpty() && written != path && !QFile::rename(written, path))
    closed.cut = core::translated({"no se ha podido llamar %1", "no s'ha pogut anomenar %1", "it could not be named %1",
                                   "il n'a pas pu être nommé %1"})
                     .arg(QDir::toNativeSeparators(path));
  return closed;
}

// Closing a big workbook (its rows gathered and zipped, then read back) takes seconds: it runs on a
// thread of its own while the caller polls `progress`. A stopped close goes on to its end on that
// thread, which then drops the unfinished file with its folder.
Closed closeWorkbook(lxw_workbook* book, const QString& written, const QString& path,
                     std::shared_ptr<QTemporaryDir> folder, const ProgressCallback& progress, bool* stopped) {
  *stopped = false;
  if (!progress) return closeAndCheck(book, written, path);
  std::promise<Closed> closed;
  std::future<Closed> result = closed.get_future();
  std::thread([book, written, path, folder, done = std::move(closed)]() mutable {
    Closed c = closeAndCheck(book, written, path);
    folder.reset();  // before the caller hears of the end: a stopped close's folder goes here
    done.set_value(std::move(c));
  }).detach();
  while (result.wait_for(kClosePoll) != std::future_status::ready) {
    if (!progress(100)) {
      *stopped = true;
      return {};
    }
  }
  return result.get();
}

}  // namespace

void removeShownWorkbooks() { shownFolders().clear(); }

namespace {

class XlsxWorkbook : public Workbook {
 public:
  bool open(const QString& documentName, QString* error) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // Qt answers an empty path when the temporary folder is missing: never fall back to the working folder.
    if (base.isEmpty() || !QDir(base).exists()) {
      if (error) *error = QStringLiteral("the system's temporary folder does not exist");
      return false;
    }
    m_dir = std::make_shared<QTemporaryDir>(QDir(base).filePath(QStringLiteral("avelor-XXXXXX")));
    if (!m_dir->isValid()) {
      if (error) *error = QStringLiteral("no temporary folder could be made in %1: %2").arg(base, m_dir->errorString());
      return false;
    }
    const QString fileName = fileTitle(documentName) + QStringLiteral(".xlsx");
    m_path = m_dir->filePath(fileName);
    // The library opens its files by narrow names: the folder by one that the C runtime takes, the
    // workbook by its own name where that has one, else by a stand-in renamed once it is written.
    m_tmpDir = narrowPath(m_dir->path());
    if (m_tmpDir.isEmpty()) {
      if (error)
        *error = core::translated({"el escritor de hojas de cálculo no puede abrir la carpeta temporal %1",
                                   "l'escriptor de fulls de càlcul no pot obrir la carpeta temporal %1",
                                   "the workbook writer cannot open the temporary folder %1",
                                   "le module d'écriture des classeurs ne peut pas ouvrir le dossier temporaire %1"})
                     .arg(QDir::toNativeSeparators(m_dir->path()));
      return false;
    }
    QByteArray narrowName = QFile::encodeName(fileName);
    if (QFile::decodeName(narrowName) != fileName) narrowName = QByteArrayLiteral("workbook.xlsx");
    m_writtenPath = m_dir->filePath(QFile::decodeName(narrowName));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpDir.data();
    m_cNumbers.emplace();
    m_book = workbook_new_opt((m_tmpDir + '/' + narrowName).constData(), &options);
    if (!m_book) {
      if (error) *error = QStringLiteral("the workbook %1 could not be started").arg(m_path);
      return false;
    }
    return true;
  }

  ~XlsxWorkbook() override {
    if (m_book) lxw_workbook_free(m_book);
  }

  bool setSheetName(const QString& name) override {
    if (m_sheet || !m_book) return false;
    const QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(m_book, utf8.constData()) != LXW_NO_ERROR) return false;
    m_sheetName = utf8;
    return true;
  }

  void formatHeader(int firstColumn, int lastColumn, const HeaderStyle& style) override {
    if (!m_book || m_rowsStarted || firstColumn < 1 || lastColumn < firstColumn || lastColumn > kMaxColumns) return;
    m_header = workbook_add_format(m_book);
    if (style.bold) format_set_bold(m_header);
    format_set_font_color(m_header, rgbOf(style.fontColour));
    format_set_pattern(m_header, LXW_PATTERN_SOLID);
    format_set_bg_color(m_header, rgbOf(style.interiorColour));
    m_headerFirst = firstColumn;
    m_headerLast = lastColumn;
    m_headerWritten.assign(std::size_t(lastColumn - firstColumn + 1), false);
  }

  void setText(int row, int column, const QString& text) override {
    if (!startCell(row, column)) return;
    QStringView cut(text);
    if (cut.size() > kMaxTextLength) {
      cut = cut.first(kMaxTextLength);
      if (cut.back().isHighSurrogate()) cut.chop(1);
    }
    const QByteArray utf8 = cut.toUtf8();
    note(worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(),
                                formatOf(row, column)));
    widen(row, column, int(cut.size()));
  }

  void setNumber(int row, int column, double value) override {
    if (!std::isfinite(value)) {
      noteText(QStringLiteral("cell %1,%2 holds no finite number").arg(row).arg(column));
      return;
    }
    if (!startCell(row, column)) return;
    note(worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, formatOf(row, column)));
    widen(row, column, shownLength(value));
  }

  void autoFitColumns(int firstColumn, int lastColumn) override {
    if (!ensureSheet()) return;
    finishHeader();
    firstColumn = std::max(firstColumn, 1);
    lastColumn = std::min<int>(lastColumn, int(m_widths.size()));
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const double chars = m_widths[std::size_t(c - 1)];
      if (chars <= 0) continue;  // an empty column keeps the standard width
      const double width = std::min(255.0, std::ceil(chars) + 1.0);
      note(worksheet_set_column(m_sheet, lxw_col_t(c - 1), lxw_col_t(c - 1), width, nullptr));
    }
  }

  QString filePath() const override { return m_path; }

  bool save(QString* error, const ProgressCallback& progress = {}) override {
    if (!m_book) {
      if (error) *error = QStringLiteral("the workbook %1 was already shown").arg(m_path);
      return false;
    }
    if (ensureSheet()) finishHeader();
    lxw_workbook* book = m_book;
    m_book = nullptr;
    const Closed closed = closeWorkbook(book, m_writtenPath, m_path, m_dir, progress, &m_cancelled);
    m_cNumbers.reset();
    if (m_cancelled) {
      m_dir.reset();  // the closing thread holds it until it has done
      return false;
    }
    if (closed.error != LXW_NO_ERROR || !m_failure.isEmpty() || !closed.cut.isEmpty()) {
      const QString reason = closed.error != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(closed.error))
                             : !m_failure.isEmpty()       ? m_failure
                                                          : closed.cut;
      if (error) *error = QStringLiteral("the workbook %1 could not be written: %2").arg(m_path, reason);
      QFile::remove(m_writtenPath);  // no half-written or holed workbook stays behind
      QFile::remove(m_path);
      return false;
    }
    return true;
  }

  bool show(QString* error, const ProgressCallback& progress = {}) override {
    if (!save(error, progress)) return false;
    Shell* shell = services().shell;
    QString reason;
    if (!shell)
      reason = QStringLiteral("no program is set up to open %1").arg(m_path);
    else if (shell->open(m_path, &reason)) {
      keepUntilExit(m_dir);
      return true;
    }
    // Unopened, the file stays as long as the workbook does, for the caller to keep a copy.
    if (error) *error = reason.isEmpty() ? QStringLiteral("%1 could not be opened").arg(m_path) : reason;
    return false;
  }

  bool cancelled() const override { return m_cancelled; }

 private:
  bool ensureSheet() {
    if (m_sheet) return true;
    if (!m_book) return false;
    m_sheet = workbook_add_worksheet(m_book, m_sheetName.isEmpty() ? nullptr : m_sheetName.constData());
    if (!m_sheet) noteText(QStringLiteral("the sheet could not be added"));
    return m_sheet != nullptr;
  }

  bool startCell(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) {
      noteText(QStringLiteral("cell %1,%2 lies outside the sheet").arg(row).arg(column));
      return false;
    }
    if (!ensureSheet()) return false;
    if (row < m_lastRow) {
      noteText(QStringLiteral("row %1 came after row %2").arg(row).arg(m_lastRow));
      return false;
    }
    if (row > 1) finishHeader();
    m_lastRow = row;
    m_rowsStarted = true;
    if (row == 1 && inHeader(column)) m_headerWritten[std::size_t(column - m_headerFirst)] = true;
    return true;
  }

  bool inHeader(int column) const { return m_header && column >= m_headerFirst && column <= m_headerLast; }
  lxw_format* formatOf(int row, int column) const { return row == 1 && inHeader(column) ? m_header : nullptr; }

  // The empty cells of the header range get the header's style too.
  void finishHeader() {
    if (m_headerFinished) return;
    m_headerFinished = true;
    if (!m_header || m_lastRow > 1) return;
    for (int c = m_headerFirst; c <= m_headerLast; ++c) {
      if (!m_headerWritten[std::size_t(c - m_headerFirst)])
        note(worksheet_write_blank(m_sheet, 0, lxw_col_t(c - 1), m_header));
    }
  }

  void widen(int row, int column, int chars) {
    if (std::size_t(column) > m_widths.size()) m_widths.resize(std::size_t(column), 0.0);
    // Bold header text runs about a tenth wider than the body font.
    const double width = formatOf(row, column) ? chars * 1.1 : chars;
    double& slot = m_widths[std::size_t(column - 1)];
    slot = std::max(slot, width);
  }

  void note(lxw_error e) {
    if (e != LXW_NO_ERROR) noteText(QString::fromUtf8(lxw_strerror(e)));
  }
  void noteText(const QString& reason) {
    if (m_failure.isEmpty()) m_failure = reason;
  }

  // The writer formats its numbers with "%.16G", which follows LC_NUMERIC: "C" from start to close.
  std::optional<core::CNumericLocaleScope> m_cNumbers;
  std::shared_ptr<QTemporaryDir> m_dir;
  QString m_path;
  QString m_writtenPath;  // where the library writes the workbook: m_path, or a stand-in for its name
  QByteArray m_tmpDir;
  QByteArray m_sheetName;
  lxw_workbook* m_book = nullptr;
  lxw_worksheet* m_sheet = nullptr;
  lxw_format* m_header = nullptr;
  int m_headerFirst = 0;
  int m_headerLast = -1;
  std::vector<bool> m_headerWritten;
  bool m_headerFinished = false;
  bool m_rowsStarted = false;
  int m_lastRow = 1;
  std::vector<double> m_widths;  // longest contents per column, in characters
  QString m_failure;             // the first cell that could not be written
  bool m_cancelled = false;
};

}  // namespace

std::unique_ptr<Workbook> XlsxSpreadsheet::newWorkbook(const QString& documentName, QString* error) {
  auto book = std::make_unique<XlsxWorkbook>();
  if (!book->open(documentName, error)) return nullptr;
  return book;
}

}  // namespace platform
