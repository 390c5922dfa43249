// Batch exports against the window's own files for the same log and stored settings.
#include "app/batch_fixture.h"
#include "app/main_window.h"
#include "core/settings.h"
#include "export/kml_export.h"
#include "export/print_commands.h"
#include "export/print_fixture.h"
#include "logdata/column_table.h"
#include "support/tile_server.h"
#include "support/window_fixture.h"
#include "views/face_button.h"
#include "views/log_view_controller.h"
#include "session/log_session.h"
#include "views/track_colours.h"
#include "views/window_mode.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <map>
#include <memory>

namespace {

using batchtest::fileBytes;
using batchtest::runViewer;

using Settings = std::map<QString, QString>;

// Adds to what is stored and clears nothing: Filter_5 from the second option set is still there
// while the third runs. The comparisons hold all the same, because the window and the viewer read
// the same settings.
void store(const Settings& settings) {
  for (const auto& [name, value] : settings) core::writeSetting(name, value);
}

// The window with the sample open as "Flight" (from the Data folder); rows A-B as its selection.
struct OpenWindow {
  std::unique_ptr<app::MainWindow> window;
  // The log is installed before the window opens it by name. Callers store their settings before
  // making this object, so that the window has them from its start.
  explicit OpenWindow(std::optional<views::RowSpan> rows = std::nullopt) {
    testing_env::installSampleLog(QStringLiteral("Flight"));
    window = std::make_unique<app::MainWindow>();
    window->show();
    window->session().open(QStringLiteral("Flight"));
    if (rows) {
      // The button is pressed only when rows are asked for, and before the selection is restored
      // through the window mode.
      QTest::mouseClick(testing_env::findWidget<views::FaceButton>(*window, QStringLiteral("Enfinestrar(1)")),
                        Qt::LeftButton);
      window->logViews()->windowMode()->restoreSelection(rows->first, rows->last);
    }
  }
  // A missing action fails the test but returns only from this function, so the caller goes on to
  // its own checks.
  void trigger(const QString& name) {
    QAction* a = window->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    a->trigger();
  }
};

// The rows 250 and 1900 give --rows 250-1900. Without rows the list is empty, so callers can
// append it in either case.
QStringList rowsArgument(std::optional<views::RowSpan> rows) {
  if (!rows) return {};
  return {QStringLiteral("--rows"), QStringLiteral("%1-%2").arg(rows->first).arg(rows->last)};
}

struct OptionSet {
  const char* what;
  Settings settings;
  std::optional<views::RowSpan> rows;
};

// Export5 0: the window's button asks nothing, as a batch run never does.
const std::vector<OptionSet> kOptionSets = {
    {"mark points", {{"Export5", "0"}}, std::nullopt},
    {"mark points named, by distance, from barometric height, pump hidden",
     {{"Export5", "0"}, {"Export3", "1"}, {"StartEnd", "1"}, {"ExportType", "1"}, {"HighType", "1"}, {"Filter_5", "0"}},
     views::RowSpan{250, 1900}},
    {"mark points by speed, extruded, named by RPM, Spanish",
     {{"Export5", "0"}, {"Export3", "1"}, {"Export4", "1"}, {"ExportType", "2"}, {"IdPoint", "RPM"}, {"Language", "1"}},
     std::nullopt},
    {"track", {{"Export5", "0"}, {"Export1", "0"}, {"Export2", "1"}, {"Export_Step_1", "7"}}, views::RowSpan{10, 2990}},
};

// For each option set the window writes its document first, then the viewer gets a log of the same
// name, the same settings and the same rows, and the two files must match in every byte.
TEST(BatchRun, KmlIsByteForByteTheTrackButtonsDocument) {
  for (const OptionSet& set : kOptionSets) {
    SCOPED_TRACE(set.what);
    store(set.settings);
    OpenWindow open(set.rows);
    QTest::mouseClick(testing_env::findWidget<views::FaceButton>(*open.window, QStringLiteral("Boto_GM(0)")),
                      Qt::LeftButton);
    // Read before the batch run, which writes to a path of its own.
    const QByteArray window = fileBytes(exporting::kmlPath(QStringLiteral("Flight")));
    ASSERT_FALSE(window.isEmpty());

    const QString out = testing_env::outsideFolder() + QStringLiteral("/batch.kml");
    const batchtest::Run run = runViewer(QStringList{"--kml", out, batchtest::outsideSample(QStringLiteral("Flight"))} +
                                         rowsArgument(set.rows));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Compared inside a plain truth check, so a difference does not print two whole documents.
    EXPECT_TRUE(fileBytes(out) == window);
  }
}

// Hand-edited export settings that choose no document, or hold no usable number, give the
// default points document: never an empty file that replaces the last export.
TEST(BatchRun, GarbageExportSettingsGiveTheDefaultDocument) {
  const QString out = testing_env::outsideFolder() + QStringLiteral("/batch.kml");
  const QStringList arguments{"--kml", out, batchtest::outsideSample(QStringLiteral("Flight"))};
  // The first run, without the odd values, gives the document the later ones are measured against.
  store({{"Export5", "0"}});
  ASSERT_EQ(runViewer(arguments).code, 0);
  const QByteArray byDefault = fileBytes(out);
  // Makes sure that the measure itself holds points; two empty documents would be equal too.
  ASSERT_TRUE(byDefault.contains("<Placemark>"));
  // The three texts are no number at all, a zero that together with Export2 at 0 chooses no
  // document, and a number beyond the range of a double.
  for (const char* markPointsText : {"xyz", "0", "1e309"}) {
    SCOPED_TRACE(markPointsText);
    // Known old bytes are put in place before each run. Otherwise the file of the run before would
    // satisfy the comparison even if nothing had been written.
    testing_env::writeBytes(out, "the last export");
    store({{"Export5", "0"}, {"Export1", markPointsText}, {"Export2", "0"}});
    const batchtest::Run run = runViewer(arguments);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(fileBytes(out) == byDefault);
  }
}

// The parts of two workbooks that hold the sheet (the document properties carry the time of writing).
bool sameSheets(const QString& a, const QString& b) {
  // The script compares the unpacked parts by name and content, since the zip files themselves can
  // differ in their stored times. It exits with 0 when they are the same and 1 when they are not.
  static const char* const kCompare =
      "import sys, zipfile\n"
      "a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])\n"
      "names = sorted(n for n in a.namelist() if not n.startswith('docProps/'))\n"
      "same = names == sorted(n for n in b.namelist() if not n.startswith('docProps/'))\n"
      "sys.exit(0 if same and all(a.read(n) == b.read(n) for n in names) else 1)\n";
  QProcess p;
  p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(kCompare), a, b});
  // A Python that is missing or takes longer than a minute counts as a difference, so the test
  // fails and does not pass unseen.
  return p.waitForFinished(60000) && p.exitCode() == 0;
}

// The window's workbook is found through the test's shell service, which records what the window
// asked to open.
TEST(BatchRun, WorkbookHoldsWhatFileExportLogShows) {
  for (const OptionSet& set : {kOptionSets[0], kOptionSets[1]}) {
    SCOPED_TRACE(set.what);
    store(set.settings);
    OpenWindow open(set.rows);
    // The answer must be queued before the action is triggered, as the export asks its question
    // while the action runs.
    testing_env::services().prompts.queueAnswer(platform::Answer::Yes);
    open.trigger(QStringLiteral("M_ExportTrack"));
    // Fatal, because back() on an empty list is not allowed.
    ASSERT_FALSE(testing_env::services().shell.opened.isEmpty());
    const QString window = testing_env::services().shell.opened.back();

    const QString out = testing_env::outsideFolder() + QStringLiteral("/batch.xlsx");
    const batchtest::Run run = runViewer(
        QStringList{"--xlsx", out, batchtest::outsideSample(QStringLiteral("Flight"))} + rowsArgument(set.rows));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(sameSheets(out, window));
    // Removes the folder that held the window's workbook, and only after the comparison has read
    // it.
    QDir(QFileInfo(window).absolutePath()).removeRecursively();
  }
}

// Every page of the PDFs, in order, as pictures.
std::vector<QImage> pages(const QStringList& pdfs) {
  // Gathers the pages of several files into one row of pictures, so three files from the window
  // can be set against a single one from the batch run. Pages are numbered from 1.
  std::vector<QImage> images;
  for (const QString& pdf : pdfs)
    for (int page = 1; page <= printtest::pageCount(pdf); ++page) images.push_back(printtest::pageImage(pdf, page, 30));
  return images;
}

TEST(BatchRun, PdfHoldsThePagesOfThePrintMenu) {
  struct Case {
    const char* what;
    int item;
    std::vector<exporting::PrintView> views;
  };
  using exporting::PrintView;
  // Each case ties the word given to --what to the item of the print menu and to the PDFs that
  // item leaves. The views of "all" must stand in the order of the pages in the batch file.
  const Case cases[] = {{"map", 0, {PrintView::Map}},
                        {"graph", 2, {PrintView::Graph}},
                        {"all", 4, {PrintView::Map, PrintView::Graph, PrintView::List}}};
  // Both ends count, so this is 500 rows.
  const std::optional<views::RowSpan> rows = views::RowSpan{2500, 2999};  // a short list
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWindow open(rows);
    open.trigger(QStringLiteral("M_QPrint(%1)").arg(c.item));
    QStringList windowPdfs;
    // The window writes one PDF per view, while the batch run puts all of them into one file.
    for (PrintView view : c.views) windowPdfs << exporting::printPdfPath(view, QStringLiteral("Flight"));

    const QString out = testing_env::outsideFolder() + QStringLiteral("/batch.pdf");
    const batchtest::Run run = runViewer(
        QStringList{"--pdf", out, batchtest::outsideSample(QStringLiteral("Flight")), "--what", QLatin1String(c.what)} +
        rowsArgument(rows));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const std::vector<QImage> batch = pages({out});
    const std::vector<QImage> window = pages(windowPdfs);
    // The loop below indexes both lists with one counter, so a differing number of pages must stop
    // the test here.
    ASSERT_EQ(batch.size(), window.size());
    for (std::size_t i = 0; i < batch.size(); ++i) EXPECT_TRUE(batch[i] == window[i]) << "page " << i + 1;
  }
}

TEST(BatchRun, PngIsThePanelAtTheAskedSize) {
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString out = testing_env::outsideFolder() + QStringLiteral("/map.png");
  // Without --size the picture must come out at 1600x900; the second case asks for a size of its
  // own.
  for (const auto& [what, args, size] : {std::tuple{"map", QStringList{}, QSize(1600, 900)},
                                         std::tuple{"graph", QStringList{"--size", "640x300"}, QSize(640, 300)}}) {
    SCOPED_TRACE(what);
    const batchtest::Run run = runViewer(QStringList{"--png", out, log, "--what", QLatin1String(what)} + args);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QImage image(out);
    EXPECT_EQ(image.size(), size);
    // Drawn: the track or the curves in the foreground colour on the dark panel.
    int lit = 0;
    // Every fourth pixel in both directions is looked at: 90000 samples for the larger picture and
    // 12000 for the smaller. More than 50 of them must be bright, which a blank dark panel would
    // not give.
    for (int y = 0; y < image.height(); y += 4)
      for (int x = 0; x < image.width(); x += 4) lit += image.pixelColor(x, y).green() > 128;
    EXPECT_GT(lit, 50);
  }
}

// Draws the same map twice, before and after a colour is stored, and counts how many pixels change
// from the plain colour to the band colours.
TEST(BatchRun, AMapPictureDrawsTheTrackInTheMapColourTheWindowUses) {
  const QString out = testing_env::outsideFolder() + QStringLiteral("/coloured.png");
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  // Counts exact matches only, so pixels blended at the edges of the line fall in neither count.
  // The first number is for the band colours, the second for plain green.
  const auto trackPixels = [](const QImage& image) {
    int banded = 0, plain = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        plain += c == QColor(0, 255, 0).rgb();
        for (int b = 0; b < analysis::kTrackColourBands; ++b) banded += c == views::trackBandColour(b).rgb();
      }
    return std::pair{banded, plain};
  };
  ASSERT_EQ(runViewer({"--png", out, log, "--what", "map", "--size", "800x600"}).code, 0);
  const int plainGreen = trackPixels(QImage(out)).second;
  // Gives the two limits below a sound base: with 101 green pixels, the coloured picture needs at
  // least 51 in band colours and fewer than 10 in green.
  EXPECT_GT(plainGreen, 100);
  core::writeSetting(QStringLiteral("Map_Colour"), QStringLiteral("RPM"));
  const batchtest::Run run = runViewer({"--png", out, log, "--what", "map", "--size", "800x600"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const auto [banded, green] = trackPixels(QImage(out));
  EXPECT_GT(banded, plainGreen / 2);
  EXPECT_LT(green, plainGreen / 10);
}

// The second picture is written over the first on disk, but the first has already been loaded into
// memory, so both can be compared.
TEST(BatchRun, AGraphPictureDrawsTheStoredGraphStyle) {
  const QString out = testing_env::outsideFolder() + QStringLiteral("/styled.png");
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  // Lit pixels in the band just above the scroll bar, where the time axis writes its ticks.
  const auto axisPixels = [](const QImage& image) {
    int lit = 0;
    // These are 18 rows of pixels: in a picture 500 high, the rows 460 to 477.
    for (int y = image.height() - 40; y < image.height() - 22; ++y)
      for (int x = 0; x < image.width(); ++x) lit += image.pixelColor(x, y).green() > 200;
    return lit;
  };
  ASSERT_EQ(runViewer({"--png", out, log, "--what", "graph", "--size", "900x500"}).code, 0);
  const QImage overlaid(out);
  // Both settings are stored before the second run, so the pictures may differ through either; the
  // count of bright pixels below looks at the time axis alone.
  core::writeSetting(QStringLiteral("Graph_Mode"), QStringLiteral("1"));
  core::writeSetting(QStringLiteral("Graph_Time_Axis"), QStringLiteral("1"));
  const batchtest::Run run = runViewer({"--png", out, log, "--what", "graph", "--size", "900x500"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const QImage stacked(out);
  // With equal sizes, a difference between the pictures can only come from what is drawn.
  ASSERT_EQ(stacked.size(), overlaid.size());
  EXPECT_FALSE(stacked == overlaid);
  EXPECT_GT(axisPixels(stacked), axisPixels(overlaid) + 50) << "the time axis' ticks and times";
}

TEST(BatchRun, AMapPictureAsksOnlyForTheTilesOfTheZoomItDraws) {
  // The server runs in this process. It can answer because runViewer keeps handling events while
  // it waits for the viewer.
  testing_env::TileServer server;
  core::writeSetting(QStringLiteral("Map_Background"), QStringLiteral("1"));
  core::writeSetting(QStringLiteral("Map_Tiles"), server.urlTemplate());
  const QString out = testing_env::outsideFolder() + QStringLiteral("/tiled.png");
  const batchtest::Run run = runViewer(
      {"--png", out, batchtest::outsideSample(QStringLiteral("Flight")), "--what", "map", "--size", "800x600"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  // Without a request there would be no zoom to check, and the tile colour below could not have
  // come from this server.
  ASSERT_FALSE(server.paths().isEmpty());
  QSet<QString> zooms;
  // The path begins with a slash, so field 0 is empty and field 1 is the zoom: "/12/2071/1530.png"
  // gives "12". The set keeps each zoom once, and a second one would mean tiles asked for but not
  // needed.
  for (const QString& path : server.paths()) zooms.insert(path.section(QLatin1Char('/'), 1, 1));
  EXPECT_EQ(zooms.size(), 1) << server.paths().join(' ').toStdString();
  // And the tiles asked for are the ones drawn.
  const QImage image(out);
  EXPECT_EQ(image.size(), QSize(800, 600));
  // The middle of the 800x600 picture must have the colour of the server's tiles, which shows that
  // the answers arrived before the picture was written.
  EXPECT_EQ(image.pixelColor(400, 300), testing_env::TileServer::kTileColour);
}

}  // namespace
