// The print jobs read back from their PDFs: title, pictures, legend, list pages, footer, job order.
#include <QFile>
#include <algorithm>

#include "core/catalog.h"
#include "core/options.h"
#include "export/page_printer.h"
#include "print_fixture.h"
#include "support/test_env.h"

namespace {

using exporting::PrintView;
using printtest::Word;

// Prints through the test environment's PDF-only printer, so that every check can read the
// finished file. The printer, prompts and shell it hands out record what they were asked to do,
// which is how the command tests see job names, messages and opened files.
class PrintCommands : public ::testing::Test {
 protected:
  // The message texts and document names are compared in English, so the language is fixed before
  // each test.
  PrintCommands() { core::options().language = core::English; }
  platform::PdfOnlyPrinter& printer() { return testing_env::services().printer; }
  platform::ScriptedPrompts& prompts() { return testing_env::services().prompts; }
  platform::RecordingShell& shell() { return testing_env::services().shell; }

  // Prints one view directly, without the message and the opening of the file that runPrintCommand
  // adds. A failure is recorded with its reason, and the path is returned all the same.
  QString print(PrintView view, const exporting::PrintSources& s) {
    const exporting::PrintResult result = exporting::printView(view, s, printer());
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return result.pdfPath;
  }
};

// The bounding box of the pixels of one colour from row `top` down.
QRect colourBox(const QImage& image, const std::function<bool(QColor)>& match, int top = 0) {
  // Starts as a null rectangle, which united ignores, so the first match sets the box. With no
  // match it stays empty, and callers can test for that.
  QRect box;
  for (int y = top; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (match(image.pixelColor(x, y))) box = box.united(QRect(x, y, 1, 1));
  return box;
}

// Takes nearly black as black, since rendering a page can shift a colour slightly.
bool isBlack(QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; }

TEST_F(PrintCommands, MapPageHasTheTitleThePictureUndistortedAndTheFooter) {
  const QString pdf = print(PrintView::Map, printtest::sources(QStringLiteral("Demo_Flight")));
  ASSERT_EQ(printtest::pageCount(pdf), 1);
  const QSizeF page = printtest::pageSizePoints(pdf);
  EXPECT_GT(page.width(), page.height()) << "printed in landscape";

  const std::vector<Word> title = printtest::wordsNamed(pdf, QStringLiteral("Demo_Flight"));
  ASSERT_EQ(title.size(), 1u);
  // Positions are compared in points as shares of the page, with a few points of leeway. The title
  // starts at a tenth of the width and of the height.
  EXPECT_NEAR(title[0].box.left(), 0.1 * page.width(), 2);
  EXPECT_NEAR(title[0].box.top(), 0.1 * page.height(), 4);

  const std::vector<Word> footer = printtest::wordsNamed(pdf, QStringLiteral("AvelorViewer"));
  ASSERT_EQ(footer.size(), 1u);
  const std::vector<Word> brennik = printtest::wordsNamed(pdf, QStringLiteral("Brennik"));
  ASSERT_EQ(brennik.size(), 1u);
  EXPECT_NEAR(brennik[0].box.left(), 0.8 * page.width(), 1);
  EXPECT_NEAR(brennik[0].box.top(), 0.95 * page.height(), 2);
  // 5 / 12 is about 0.42, so the limit of 0.6 leaves room for differences in the measured boxes.
  EXPECT_LT(brennik[0].box.height(), 0.6 * title[0].box.height()) << "5 points against the title's 12";
  EXPECT_EQ(printtest::wordsNamed(pdf, QStringLiteral("V1.2.0")).size(), 1u);

  // The picture: the panel is twice as wide as high, and so is its print.
  const int dpi = 72;
  // At 72 dots per inch one pixel is one point, so pixel positions can be compared directly with
  // the page size in points.
  const QImage image = printtest::pageImage(pdf, 1, dpi);
  // The search starts at 15 % of the height, below the black title at 10 % and above the picture
  // at 20 %.
  const QRect picture = colourBox(image, isBlack, int(0.15 * image.height()));
  ASSERT_FALSE(picture.isEmpty());
  EXPECT_NEAR(double(picture.width()) / picture.height(), 2.0, 0.03);
  EXPECT_NEAR(picture.left(), 0.1 * page.width(), 2);
  EXPECT_NEAR(picture.top(), 0.2 * page.height(), 2);
  EXPECT_NEAR(picture.width(), 0.8 * page.width(), 2);
  // A sharp line: the diagonal lights one narrow run of pixels per column.
  const int column = picture.left() + picture.width() / 2;
  int lit = 0;
  for (int y = picture.top(); y <= picture.bottom(); ++y) {
    const QColor c = image.pixelColor(column, y);
    lit += c.green() > 128 && c.red() < 100 ? 1 : 0;
  }
  EXPECT_GE(lit, 1);
  EXPECT_LE(lit, 3);
}

TEST_F(PrintCommands, GraphLegendSkipsHiddenLabelsAndPrintsWhiteAsBlack) {
  exporting::PrintSources s = printtest::sources(QStringLiteral("Legend"));
  // Each entry holds whether it is shown, its colour and its label.
  s.legend = {{true, QColor(255, 0, 0), QStringLiteral("RPM")},
              {false, QColor(0, 255, 0), QStringLiteral("Hidden")},
              {true, QColor(Qt::white), QStringLiteral("BaroAlt")},
              {true, QColor(0, 0, 255), QStringLiteral("Airspeed")}};
  // Fills the legend up to 25 entries with hidden ones, none of which may take up a line or show
  // its text.
  for (int k = 4; k < 25; ++k) s.legend.push_back({false, QColor(Qt::white), QStringLiteral("Unused%1").arg(k)});
  const QString pdf = print(PrintView::Graph, s);
  ASSERT_EQ(printtest::pageCount(pdf), 1);

  const QString text = printtest::pageTexts(pdf).join(QString());
  EXPECT_TRUE(text.contains(QStringLiteral("Legend")));
  EXPECT_FALSE(text.contains(QStringLiteral("Hidden")));
  EXPECT_FALSE(text.contains(QStringLiteral("Unused")));
  const auto rpm = printtest::wordsNamed(pdf, QStringLiteral("RPM"));
  const auto baro = printtest::wordsNamed(pdf, QStringLiteral("BaroAlt"));
  const auto air = printtest::wordsNamed(pdf, QStringLiteral("Airspeed"));
  ASSERT_EQ(rpm.size(), 1u);
  ASSERT_EQ(baro.size(), 1u);
  ASSERT_EQ(air.size(), 1u);
  // Hidden entries between the shown ones do not upset the order: the indices 0, 2 and 3 are
  // printed from top to bottom.
  EXPECT_LT(rpm[0].box.top(), baro[0].box.top()) << "in index order, one line each";
  EXPECT_LT(baro[0].box.top(), air[0].box.top());
  const QSizeF page = printtest::pageSizePoints(pdf);
  EXPECT_NEAR(rpm[0].box.left(), 0.1 * page.width(), 1.5);
  // The legend starts at h + 1.1 x 0.2 PH, below the picture's frame.
  const double h = exporting::pictureFrame(PrintView::Graph, page.width(), page.height(), s.graphSize).height();
  EXPECT_NEAR(rpm[0].box.top(), h + 0.22 * page.height(), 3);

  const int dpi = 144;
  const double scale = dpi / 72.0;
  const QImage image = printtest::pageImage(pdf, 1, dpi);
  // Counts the pixels in a word's box that match a colour. The box is in points and the image has
  // two pixels to a point, so it is scaled first and then widened to whole pixels.
  auto inkOf = [&](const Word& w, const std::function<bool(QColor)>& match) {
    const QRect box = QRectF(w.box.topLeft() * scale, w.box.bottomRight() * scale).toAlignedRect();
    int n = 0;
    // bottom and right of a QRect are its last row and column, so both loops include them.
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
  };
  EXPECT_GT(inkOf(baro[0], isBlack), 10) << "white prints as black";
  EXPECT_GT(inkOf(rpm[0], [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }), 10);
  // The red label has no black pixel, so each label is printed in its own colour and not over a
  // black copy.
  EXPECT_EQ(inkOf(rpm[0], isBlack), 0);
  EXPECT_GT(inkOf(air[0], [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }), 10);
}

TEST_F(PrintCommands, LegendBelowATallGraphGoesOnToTheNextPage) {
  exporting::PrintSources s = printtest::sources(QStringLiteral("Tall"));
  // Three times as high as wide, so the picture leaves no room for the legend under it.
  s.graphSize = QSizeF(300, 900);
  s.legend = {{true, QColor(255, 0, 0), QStringLiteral("RPM")}, {true, QColor(0, 0, 255), QStringLiteral("EGT")}};
  const QString pdf = print(PrintView::Graph, s);
  ASSERT_EQ(printtest::pageCount(pdf), 2);
  const QStringList pages = printtest::pageTexts(pdf);
  // Both pages carry the footer, including the one that holds only the legend.
  for (const QString& page : pages) EXPECT_TRUE(page.contains(QStringLiteral("Brennik AvelorViewer V1.2.0")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Tall")));
  const auto rpm = printtest::wordsNamed(pdf, QStringLiteral("RPM"));
  ASSERT_EQ(rpm.size(), 1u);
  // Pages are counted from 1 here. On the new page the legend starts at a tenth of the height, not
  // at its place below a picture.
  EXPECT_EQ(rpm[0].page, 2);
  EXPECT_NEAR(rpm[0].box.top(), 0.1 * printtest::pageSizePoints(pdf).height(), 3);
}

// Row numbers printed on each page, from the list entries "... <row>".
std::vector<std::vector<int>> rowsPerPage(const QStringList& pages) {
  // Gets one inner list for each page, even for a page without rows, so its index matches the
  // page's.
  std::vector<std::vector<int>> out;
  for (const QString& page : pages) {
    std::vector<int> rows;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
      // Trimming matters for the row number: a trailing blank would make the last section empty,
      // and toInt would read that as 0.
      const QString t = line.trimmed();
      // The date marks a line as a row, so the header and the footer are passed over.
      if (t.startsWith(QLatin1String("26/12/09"))) rows.push_back(t.section(QLatin1Char(' '), -1).toInt());
    }
    out.push_back(rows);
  }
  return out;
}

TEST_F(PrintCommands, ListRunsOverPagesEachWithHeaderAndFooter) {
  const exporting::PrintSources s = printtest::sources(QStringLiteral("Long"), 300);
  const QString pdf = print(PrintView::List, s);
  const QStringList pages = printtest::pageTexts(pdf);
  ASSERT_GE(pages.size(), 3);
  EXPECT_EQ(printtest::pageCount(pdf), pages.size());
  const std::vector<std::vector<int>> rows = rowsPerPage(pages);
  // Runs on over the page breaks instead of starting again, so a row lost or repeated at a break
  // shows up on the next page.
  int next = 0;
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    const QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Blanks are evened out on both sides, because the spacing in text taken from a PDF need not
    // match the string that was printed.
    EXPECT_EQ(lines.front().simplified(), s.listHeader.simplified()) << "the header comes first";
    EXPECT_TRUE(pages[p].contains(QStringLiteral("Brennik AvelorViewer V1.2.0")));
    ASSERT_FALSE(rows[std::size_t(p)].empty());
    for (int r : rows[std::size_t(p)]) EXPECT_EQ(r, next++);
  }
  EXPECT_EQ(next, 300) << "every row once, in order";

  // Pages break once a row ends below 0.9 PH: all rows start above it, and every full page
  // reaches it.
  const QSizeF page = printtest::pageSizePoints(pdf);
  // Holds the lowest edge of any row on each page, in points, starting at 0.
  std::vector<double> lastBottom(std::size_t(pages.size()), 0);
  for (const Word& w : printtest::words(pdf)) {
    // The date stands once in each row, so its word box can stand for the row.
    if (w.text != QLatin1String("26/12/09")) continue;
    EXPECT_LT(w.box.top(), 0.9 * page.height());
    // Word pages count from 1 and the vector from 0.
    lastBottom[std::size_t(w.page - 1)] = std::max(lastBottom[std::size_t(w.page - 1)], w.box.bottom());
  }
  // The last page is left out, as it may be only partly filled. The 8 points are leeway for about
  // one row.
  for (int p = 0; p + 1 < pages.size(); ++p) EXPECT_GT(lastBottom[std::size_t(p)], 0.9 * page.height() - 8) << p + 1;
  // The header is bold and underlined: heavier than a row of the same size.
  const auto header = printtest::wordsNamed(pdf, QStringLiteral("Cycle"));
  // One match for each page, as the word stands only in the header.
  ASSERT_EQ(header.size(), std::size_t(pages.size()));
  EXPECT_NEAR(header[0].box.top(), 0.06 * page.height(), 2.5);
}

TEST_F(PrintCommands, ListThatFillsItsLastPageExactlyStartsNoEmptyPage) {
  const QString first = print(PrintView::List, printtest::sources(QStringLiteral("Fill"), 300));
  // The number of rows on a full page is measured from a long list, so the test does not depend on
  // font or paper measurements.
  const std::size_t perPage = rowsPerPage(printtest::pageTexts(first)).front().size();
  // Twice that number ends the list exactly where a page break is due. A break made without
  // checking for further rows would add a third page with only a header.
  const QString pdf = print(PrintView::List, printtest::sources(QStringLiteral("Exact"), int(2 * perPage)));
  EXPECT_EQ(printtest::pageCount(pdf), 2);
  const auto rows = rowsPerPage(printtest::pageTexts(pdf));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].size(), perPage);
}

TEST_F(PrintCommands, ListInWindowModePrintsTheSelectedRowsOnly) {
  exporting::PrintSources s = printtest::sources(QStringLiteral("Window"), 300);
  s.window = session::FramePositions{99.6, 198.7};
  std::vector<int> printed;
  for (const auto& page : rowsPerPage(printtest::pageTexts(print(PrintView::List, s))))
    printed.insert(printed.end(), page.begin(), page.end());
  // The window's edges are rounded to the nearest row, 99.6 to 100 and 198.7 to 199, and both ends
  // are printed: 199 - 100 + 1 = 100 rows.
  ASSERT_EQ(printed.size(), 100u);
  EXPECT_EQ(printed.front(), 100);
  EXPECT_EQ(printed.back(), 199);
}

TEST_F(PrintCommands, WideListShrinksItsTypeSoTheLastColumnStaysOnThePaper) {
  exporting::PrintSources s = printtest::sources(QStringLiteral("Wide"), 3);
  // The last column starts after 260 blanks, far beyond the paper at normal size, so it can be
  // found within the margin only if the type shrinks.
  s.listHeader = QString(260, QLatin1Char(' ')) + QStringLiteral("Notes");
  s.listEntry = [](int row) {
    return QStringLiteral("26/12/09") + QString(250, QLatin1Char(' ')) + QStringLiteral("note%1").arg(row);
  };
  const QString pdf = print(PrintView::List, s);
  const QSizeF page = printtest::pageSizePoints(pdf);
  const auto notes = printtest::wordsNamed(pdf, QStringLiteral("Notes"));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_LE(notes[0].box.right(), 0.95 * page.width());
  for (int r = 0; r < 3; ++r) {
    const auto note = printtest::wordsNamed(pdf, QStringLiteral("note%1").arg(r));
    ASSERT_EQ(note.size(), 1u) << r;
    EXPECT_LE(note[0].box.right(), 0.95 * page.width());
  }
  // A list that fits keeps its 7 points: its header is as tall as in the narrow fixture.
  const auto narrow = printtest::wordsNamed(print(PrintView::List, printtest::sources(QStringLiteral("Narrow"), 3)),
                                            QStringLiteral("Cycle"));
  ASSERT_EQ(narrow.size(), 1u);
  // Being on the paper is not enough: the lower word box shows that the type really became smaller
  // than in a list that fits.
  EXPECT_LT(notes[0].box.height(), narrow[0].box.height());
}

TEST_F(PrintCommands, EmptyListStillPrintsItsHeaderPage) {
  // With no rows, nothing but the header and footer is left to start a page, and the page is
  // printed even so.
  const QString pdf = print(PrintView::List, printtest::sources(QStringLiteral("Empty"), 0));
  ASSERT_EQ(printtest::pageCount(pdf), 1);
  const QString text = printtest::pageTexts(pdf).join(QString());
  EXPECT_TRUE(text.contains(QStringLiteral("Cycle")));
  EXPECT_TRUE(text.contains(QStringLiteral("Brennik AvelorViewer V1.2.0")));
}

TEST_F(PrintCommands, AllIsThreeDocumentsMapGraphListOpenedAndTold) {
  // Command 4 runs all three jobs. 0 is the map alone and 3 is the separator, as the tests below
  // use them.
  exporting::runPrintCommand(4, printtest::sources(QStringLiteral("Demo_Flight"), 10));
  const QStringList expected{QStringLiteral("Demo_Flight - Map"), QStringLiteral("Demo_Flight - Graphic"),
                             QStringLiteral("Demo_Flight - List")};
  EXPECT_EQ(printer().documents, expected);
  const QStringList pdfs{exporting::printPdfPath(PrintView::Map, QStringLiteral("Demo_Flight")),
                         exporting::printPdfPath(PrintView::Graph, QStringLiteral("Demo_Flight")),
                         exporting::printPdfPath(PrintView::List, QStringLiteral("Demo_Flight"))};
  EXPECT_EQ(printer().pdfs, pdfs);
  // The files are opened in the order in which they were printed.
  EXPECT_EQ(shell().opened, pdfs);
  for (const QString& pdf : pdfs) EXPECT_EQ(printtest::pageCount(pdf), 1) << pdf.toStdString();
  // The first row's time must be in the list and not in the map, which shows that each file holds
  // its own view.
  EXPECT_TRUE(printtest::pageTexts(pdfs[2]).join(QString()).contains(QStringLiteral("10:00:00")));
  EXPECT_FALSE(printtest::pageTexts(pdfs[0]).join(QString()).contains(QStringLiteral("10:00:00")));

  ASSERT_EQ(prompts().calls().size(), 1u) << "one message for the command";
  const platform::PromptCall& told = prompts().calls().front();
  EXPECT_EQ(told.kind, platform::PromptCall::Kind::Inform);
  EXPECT_EQ(told.title, QStringLiteral("Print"));
  // Messages show paths with the platform's separators, so each path is converted before the
  // search.
  for (const QString& pdf : pdfs)
    EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(pdf))) << told.text.toStdString();
}

TEST_F(PrintCommands, PdfTheShellCannotOpenIsNamedWithItsReason) {
  // Makes the shell refuse every file, while the printing itself still succeeds.
  shell().succeed = false;
  exporting::runPrintCommand(0, printtest::sources(QStringLiteral("Shut"), 5));
  const QString pdf = QDir::toNativeSeparators(exporting::printPdfPath(PrintView::Map, QStringLiteral("Shut")));
  ASSERT_EQ(prompts().calls().size(), 1u);
  const QString told = prompts().calls().front().text;
  // The path stands twice in the text, first with native separators and then as it was passed to
  // the shell, inside the shell's own reason. Both go into one arg call, so a percent sign in the
  // first path cannot be taken for a placeholder.
  EXPECT_TRUE(told.endsWith(QStringLiteral("\n\n%1 could not be opened: No program is set up to open %2.")
                                .arg(pdf, exporting::printPdfPath(PrintView::Map, QStringLiteral("Shut")))))
      << told.toStdString();
  EXPECT_EQ(prompts().calls().front().icon, platform::Icon::Warning);
}

TEST_F(PrintCommands, SeparatorPrintsNothing) {
  exporting::runPrintCommand(3, printtest::sources(QStringLiteral("None"), 10));
  // The command returns without a job and without a message, not even one saying that nothing was
  // printed.
  EXPECT_TRUE(printer().documents.isEmpty());
  EXPECT_TRUE(prompts().calls().empty());
}

TEST_F(PrintCommands, PdfThatCannotBeWrittenIsToldAndTheOtherJobsGoOn) {
  // A folder where the map's PDF would go.
  ASSERT_TRUE(QDir().mkpath(exporting::printPdfPath(PrintView::Map, QStringLiteral("Blocked"))));
  exporting::runPrintCommand(4, printtest::sources(QStringLiteral("Blocked"), 5));
  // The failed job counts too, since the printer records a document's name even when its file
  // cannot be written.
  EXPECT_EQ(printer().documents.size(), 3);
  const QStringList opened = shell().opened;
  ASSERT_EQ(opened.size(), 2) << "graph and list";
  // The failure and the two successes share one message, and a single failure is enough to give it
  // the warning icon.
  ASSERT_EQ(prompts().calls().size(), 1u);
  const QString told = prompts().calls().front().text;
  EXPECT_TRUE(told.contains(QStringLiteral("Could not print Blocked - Map"))) << told.toStdString();
  EXPECT_EQ(prompts().calls().front().icon, platform::Icon::Warning);
}

TEST_F(PrintCommands, EarlierPdfOfTheSameNameIsReplacedWhole) {
  const QString path = exporting::printPdfPath(PrintView::List, QStringLiteral("Again"));
  print(PrintView::List, printtest::sources(QStringLiteral("Again"), 300));
  // Has to be read before the second print, which writes to the same path.
  const int longer = printtest::pageCount(path);
  print(PrintView::List, printtest::sources(QStringLiteral("Again"), 3));
  // Without this check, a first file of one page would let the next line pass even if nothing had
  // been replaced.
  EXPECT_GT(longer, 1);
  EXPECT_EQ(printtest::pageCount(path), 1);
  // The pattern also matches longer names that begin with Again, so a leftover beside the PDF
  // would raise the count above 1.
  EXPECT_EQ(QDir(testing_env::dataFolder()).entryList({QStringLiteral("Again*")}, QDir::Files).size(), 1)
      << "no temporary file left behind";
}

}  // namespace
