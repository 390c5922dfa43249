// Where the print commands put things: the jobs of each menu index, the pictures' places, the footer.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

#include "core/catalog.h"
#include "export/page_printer.h"
#include "export/print_commands.h"
#include "platform/qt_printer.h"
#include "support/test_env.h"

namespace {

using exporting::PrintView;

// Checks what the print functions return for given views, page sizes and names, without a window
// or a menu. Jobs, rectangles and names come straight from function calls, so most tests only
// compare values. The footer test needs more: it begins a PDF job, draws on the job's device
// through a page printer, ends that printer and only then finishes the job.
TEST(PrintLayout, MenuIndexesGiveTheirJobsInOrder) {
  EXPECT_EQ(exporting::printJobsFor(0), std::vector<PrintView>{PrintView::Map});
  EXPECT_EQ(exporting::printJobsFor(1), std::vector<PrintView>{PrintView::List});
  EXPECT_EQ(exporting::printJobsFor(2), std::vector<PrintView>{PrintView::Graph});
  EXPECT_TRUE(exporting::printJobsFor(3).empty()) << "the separator prints nothing";
  // The combined item prints Map, Graph, List, while the single items stand as Map, List, Graph,
  // so its jobs are not indexes 0 to 2 joined.
  EXPECT_EQ(exporting::printJobsFor(4), (std::vector<PrintView>{PrintView::Map, PrintView::Graph, PrintView::List}));
  EXPECT_TRUE(exporting::printJobsFor(5).empty());
}

TEST(PrintLayout, PicturesKeepTheirPanelsProportionsInsideTheirFrames) {
  constexpr double pw = 11000, ph = 7800;
  struct Case {
    PrintView view;
    QSizeF panel;
  };
  // The panels run from very wide to taller than wide, so the picture is limited by the frame's
  // width in some cases and by its height in others.
  const Case cases[] = {{PrintView::Map, {1800, 520}},   {PrintView::Map, {1800, 1000}},
                        {PrintView::Map, {600, 900}},    {PrintView::Graph, {1700, 240}},
                        {PrintView::Graph, {1700, 900}}, {PrintView::Graph, {300, 900}}};
  for (const Case& c : cases) {
    const QRectF frame = exporting::pictureFrame(c.view, pw, ph, c.panel);
    const QRectF picture = exporting::pictureRect(c.view, pw, ph, c.panel);
    SCOPED_TRACE(testing::Message() << int(c.view) << " " << c.panel.width() << "x" << c.panel.height());
    // With this page the frame starts at 1100, 1560, is 8800 wide and may reach down to 7020.
    EXPECT_DOUBLE_EQ(frame.left(), 0.1 * pw);
    EXPECT_DOUBLE_EQ(frame.top(), 0.2 * ph);
    EXPECT_DOUBLE_EQ(frame.width(), 0.8 * pw);
    EXPECT_LE(frame.bottom(), 0.9 * ph + 1e-9) << "the picture stays on the page";
    EXPECT_NEAR(picture.width() / picture.height(), c.panel.width() / c.panel.height(), 1e-9);
    // The picture touches the frame's edges, so it is shrunk by a millionth on each side to keep
    // rounding from failing the check.
    EXPECT_TRUE(frame.contains(picture.adjusted(1e-6, 1e-6, -1e-6, -1e-6)));
    EXPECT_DOUBLE_EQ(picture.top(), frame.top());
    EXPECT_TRUE(std::abs(picture.width() - frame.width()) < 1e-6 || std::abs(picture.height() - frame.height()) < 1e-6)
        << "as large as the frame allows";
  }
  // The frames' heights: the map's from the page width, the graph's from the page height.
  EXPECT_DOUBLE_EQ(exporting::pictureFrame(PrintView::Map, pw, ph, {1800, 600}).height(), pw / 3 + 0.1 * pw);
  // The panels' ratios are 600/1800 = 1/3 and 300/1800 = 1/6, which gives 3666.7 + 1100 = 4766.7
  // for the map and 1300 + 1100 = 2400 for the graph.
  EXPECT_DOUBLE_EQ(exporting::pictureFrame(PrintView::Graph, pw, ph, {1800, 300}).height(), ph / 6 + 0.1 * pw);
  EXPECT_TRUE(exporting::pictureRect(PrintView::Map, pw, ph, {0, 0}).isEmpty()) << "an empty panel gives no picture";
  EXPECT_TRUE(exporting::pictureRect(PrintView::Graph, pw, ph, {1200, 0}).isEmpty());
}

TEST(PrintLayout, DocumentsAndPdfsAreNamedAfterTheLogAndTheView) {
  // The document name takes the view's text from the catalog, trimmed, while the PDF's name is
  // checked against a fixed ending.
  EXPECT_EQ(exporting::printDocumentName(PrintView::Graph, QStringLiteral("Demo_Flight")),
            QStringLiteral("Demo_Flight - ") + core::tr(12).trimmed());
  EXPECT_EQ(exporting::printPdfPath(PrintView::List, QStringLiteral("Demo_Flight")),
            QDir(testing_env::dataFolder()).filePath(QStringLiteral("Demo_Flight_list.pdf")));
}

TEST(PrintLayout, FooterIsFivePointVersionLineAndGivesTheFontBack) {
  EXPECT_EQ(exporting::footerText(), QStringLiteral("Brennik AvelorViewer V1.2.0"));
  auto job = platform::beginPdfJob(QStringLiteral("footer"),
                                   QDir(testing_env::outsideFolder()).filePath(QStringLiteral("f.pdf")));
  exporting::PagePrinter p(job->device());
  ASSERT_TRUE(p.active());
  EXPECT_GT(p.pageWidth(), p.pageHeight()) << "landscape";
  // Size, weight, heading and colour are all set by hand first, so that a property the footer
  // changes and does not restore shows up below.
  p.setFontSize(12);
  p.setBold(true);
  p.setHeading(true);
  p.setTextColour(QColor(255, 0, 0));
  const exporting::PrintFont before = p.printFont();
  p.printFooter();
  const exporting::PrintFont after = p.printFont();
  EXPECT_EQ(after.font, before.font);
  EXPECT_EQ(after.font.pointSizeF(), 12);
  EXPECT_TRUE(after.font.bold());
  EXPECT_TRUE(after.font.underline());
  EXPECT_TRUE(after.heading);
  EXPECT_EQ(after.colour, QColor(255, 0, 0));
  EXPECT_EQ(p.x(), 0) << "the position moved on and is not put back";
  EXPECT_GT(p.y(), 0.95 * p.pageHeight());
  p.end();
  QString error;
  EXPECT_TRUE(job->finish(&error)) << error.toStdString();
}

}  // namespace
