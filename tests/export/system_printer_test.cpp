// The print commands on a real system printer: a queue of a CUPS scheduler of the test's own, the
// default printer there, keeps each job as the PDF it got, read back and compared with what the PDF
// fallback holds. Skipped on a machine without CUPS.
#include <QTransform>
#include <cmath>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "core/catalog.h"
#include "core/options.h"
#include "platform/qt_printer.h"
#include "print_fixture.h"
#include "support/print_server.h"
#include "support/test_env.h"

namespace {

using exporting::PrintView;

// The mean difference of the grey levels (0..255) of two pictures of one size; 255 when the sizes differ.
double meanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
  const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
  double sum = 0;
  for (int y = 0; y < ga.height(); ++y) {
    const uchar* pa = ga.constScanLine(y);
    const uchar* pb = gb.constScanLine(y);
    for (int x = 0; x < ga.width(); ++x) sum += std::abs(int(pa[x]) - int(pb[x]));
  }
  return sum / (double(ga.width()) * ga.height());
}

// A coarse picture: the layout counts, not how each glyph's edges are smoothed.
QImage coarse(const QImage& page) {
  return page.scaled(page.width() / 15, page.height() / 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// How far the printed page is to be turned to match the reference best (a printer puts a
// landscape page on portrait paper).
int turnToMatch(const QImage& printed, const QImage& reference) {
  if (printed.size() == reference.size()) return 0;
  const auto difference = [&](int degrees) {
    return meanDifference(printed.transformed(QTransform().rotate(degrees)), reference);
  };
  return difference(90) <= difference(270) ? 90 : 270;
}

// The lines of print on a page: bands of rows holding ink, counted from the top.
int printedLines(const QImage& page) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    bool ink = false;
    for (int x = 0; x < grey.width() && !ink; ++x) ink = row[x] < 160;
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  return lines;
}

class SystemPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_env::PrintServer::available()) GTEST_SKIP() << "no CUPS scheduler on this machine (cups-daemon)";
    QString why;
    ASSERT_TRUE(m_server.start(&why)) << why.toStdString();
    m_folder = m_server.jobFolder();
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), testing_env::PrintServer::kQueue);
    core::options().language = core::English;
    platform::services().printer = &m_printer;
    // The spool folders are counted, so this test's temp folder is its own: the other printing
    // tests run beside it and spool into the shared one.
    ASSERT_TRUE(m_temp.isValid());
    m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    m_oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    m_tempSwapped = true;
  }

  void TearDown() override {
    if (!m_tempSwapped) return;
    if (m_hadTemp)
      qputenv("TMPDIR", m_oldTemp);
    else
      qunsetenv("TMPDIR");
  }

  // A PDF still being written (on a busy machine the queue may look empty a moment before the
  // file is complete) lacks its end-of-file mark.
  static bool endsLikeAPdf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 8) return false;
    f.seek(std::max<qint64>(0, f.size() - 32));
    return f.readAll().contains("%%EOF");
  }

  // The PDFs cups-pdf writes for the jobs of one command, once all have arrived whole.
  QStringList waitForJobs(const QString& logName, int jobs) {
    QElapsedTimer clock;
    clock.start();
    QStringList found;
    while (clock.elapsed() < 90000) {
      found.clear();
      bool whole = true;
      for (const QFileInfo& f : QDir(m_folder).entryInfoList({logName + QStringLiteral("*.pdf")}, QDir::Files)) {
        found << f.absoluteFilePath();
        whole = whole && endsLikeAPdf(f.absoluteFilePath());
      }
      const bool queueEmpty = m_server.pendingJobs().isEmpty();
      if (found.size() >= jobs && queueEmpty && whole) break;
      QThread::msleep(200);
    }
    return found;
  }

  // The same job through the PDF fallback, for comparison.
  QString fallback(PrintView view, const exporting::PrintSources& s) {
    platform::PdfOnlyPrinter pdf;
    const exporting::PrintResult r = exporting::printView(view, s, pdf);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.pdfPath;
  }

  void removeOutputs(const QString& logName) {
    for (const QFileInfo& f : QDir(m_folder).entryInfoList({logName + QStringLiteral("*.pdf")}, QDir::Files))
      QFile::remove(f.absoluteFilePath());
  }

  testing_env::PrintServer m_server;
  QString m_folder;
  platform::QtPrinter m_printer;
  QTemporaryDir m_temp;
  QByteArray m_oldTemp;
  bool m_hadTemp = false;
  bool m_tempSwapped = false;
};

TEST_F(SystemPrinter, TheFourPrintCommandsReachTheQueueAsJobsHoldingWhatThePdfFallbackHolds) {
  ASSERT_TRUE(m_printer.hasConfiguredPrinter());
  const struct {
    int index;
    const char* log;
  } commands[] = {{0, "SysMap"}, {2, "SysGraph"}, {1, "SysList"}, {4, "SysAll"}};
  for (const auto& c : commands) {
    const QString log = QLatin1String(c.log);
    SCOPED_TRACE(c.log);
    removeOutputs(log);
    const exporting::PrintSources s = printtest::sources(log, 150);
    const std::vector<PrintView> views = exporting::printJobsFor(c.index);
    exporting::runPrintCommand(c.index, s);
    // A printer job is neither saved in the Data folder nor opened, and nothing goes wrong to tell.
    EXPECT_TRUE(testing_env::services().shell.opened.isEmpty());
    EXPECT_TRUE(testing_env::services().prompts.calls().empty());
    const QStringList printed = waitForJobs(log, int(views.size()));
    ASSERT_EQ(printed.size(), qsizetype(views.size())) << "jobs in " << m_folder.toStdString();
    for (PrintView view : views) {
      // The queue names its file after the job's title, the document name (blanks as "_", and
      // the job's number after it).
      const QString document = exporting::printDocumentName(view, log);
      QString job;
      for (const QString& p : printed)
        if (QFileInfo(p).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')).startsWith(document)) job = p;
      ASSERT_FALSE(job.isEmpty()) << document.toStdString() << " among " << printed.join(", ").toStdString();
      const QString reference = fallback(view, s);
      const int pages = printtest::pageCount(job);
      EXPECT_EQ(pages, printtest::pageCount(reference)) << document.toStdString();
      // The job is drawn on the queue's paper and its printable area, so the pages are compared
      // as pictures, turned as the printer may turn the paper: the same lines of print (title,
      // list rows, legend, footer) and, coarsely, the same marks where the fallback has them. A
      // list may break its pages a few rows apart on other paper, never losing one.
      int lines = 0;
      int expectedLines = 0;
      for (int page = 1; page <= pages; ++page) {
        const QImage expected = printtest::pageImage(reference, page, 150);
        QImage printedPage = printtest::pageImage(job, page, 150);
        ASSERT_FALSE(printedPage.isNull());
        const int turn = turnToMatch(coarse(printedPage), coarse(expected));
        if (turn != 0) printedPage = printedPage.transformed(QTransform().rotate(turn));
        lines += printedLines(printedPage);
        expectedLines += printedLines(expected);
        if (view == PrintView::List) continue;
        EXPECT_EQ(printedLines(printedPage), printedLines(expected)) << document.toStdString() << " page " << page;
        const QImage coarseExpected = coarse(expected);
        QImage blank(coarseExpected.size(), QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        const double ink = meanDifference(blank, coarseExpected);
        EXPECT_GT(ink, 0.5);
        EXPECT_LT(meanDifference(coarse(printedPage), coarseExpected), ink / 3) << document.toStdString();
      }
      EXPECT_EQ(lines, expectedLines) << document.toStdString();
      EXPECT_GT(lines, view == PrintView::List ? 150 : 1);
    }
    if (!HasFailure()) removeOutputs(log);
  }
}

}  // namespace

namespace {

// A job stopped halfway never reaches the queue: no job waits there and no page comes out.
TEST_F(SystemPrinter, AStoppedJobLeavesNoJobAndNoPages) {
  testing_env::services().progress.cancelAtReport = 4;
  exporting::runPrintCommand(1, printtest::sources(QStringLiteral("SysStop"), 3000));
  EXPECT_TRUE(testing_env::services().progress.cancelled);
  EXPECT_TRUE(m_server.pendingJobs().isEmpty());
  // Whatever reached the queue has arrived once a later short job has.
  exporting::runPrintCommand(0, printtest::sources(QStringLiteral("SysStopMark"), 10));
  ASSERT_EQ(waitForJobs(QStringLiteral("SysStopMark"), 1).size(), 1);
  EXPECT_EQ(QDir(m_folder).entryList({QStringLiteral("SysStop_*")}, QDir::Files), QStringList());
  EXPECT_TRUE(testing_env::services().prompts.calls().empty());
  // The job's spool went with it.
  EXPECT_EQ(QDir::temp().entryList({QStringLiteral("avelor-print-*")}, QDir::Dirs), QStringList());
}

}  // namespace
