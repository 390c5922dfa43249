// The print menu: the map, the graph with its legend and the list, each as its own job on the printer or in a PDF.
#pragma once

#include "platform/progress.h"
#include "session/row_span.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QPainter;

namespace platform {
class Printer;
}

namespace session {
class LogSession;
}

namespace exporting {

class PagePrinter;

using PaintFunction = std::function<void(QPainter&, const QRectF&)>;

// The legend labels `Label1` a graph has.
inline constexpr int kLegendLines = 25;

// One of the legend labels `Label1`.
struct LegendLine {
  bool visible = false;
  QColor colour;
  QString caption;
};

// What the prints take from the views at the moment they run.
struct PrintSources {
  QString logName;
  QSizeF mapSize;  // `Mapa`
  PaintFunction paintMap;
  QSizeF graphSize;  // `Tapete`
  PaintFunction paintGraph;
  std::vector<LegendLine> legend;             // in index order
  QString listHeader;                         // `Eti_Llista`
  std::function<QString(int row)> listEntry;  // `Llista`
  int rowCount = 0;
  std::optional<session::FramePositions> window;  // the frames while window mode is on
};

enum class PrintView { Map, Graph, List };

// The jobs of `M_QPrint`(index), in order: 0 map, 1 list, 2 graph, 4 map, graph and list; 3 none.
std::vector<PrintView> printJobsFor(int index);

// Where a view's picture goes on a page of PW x PH: inside the frame the layout gives it (X 0.1 PW,
// Y 0.2 PH, 0.8 PW wide; PW / r + 0.1 PW high for the map, PH / r + 0.1 PW for the graph), with the
// panel's own proportions so that nothing is stretched, and above 0.9 PH. Empty for an empty panel.
QRectF pictureFrame(PrintView view, double pageWidth, double pageHeight, const QSizeF& panel);
QRectF pictureRect(PrintView view, double pageWidth, double pageHeight, const QSizeF& panel);

struct PrintResult {
  bool ok = false;
  bool cancelled = false;  // stopped by the user: no PDF left
  bool withdrawn = true;   // of a stopped job: nothing reached the printer
  QString document;        // the job's name
  QString pdfPath;         // the PDF written when no printer is set up
  QString error;           // why it failed
  int pages = 0;
};

// The document name and the PDF used without a printer: "<log> - <view>", <Data>/<log>_<view>.pdf.
QString printDocumentName(PrintView view, const QString& logName);
QString printPdfPath(PrintView view, const QString& logName);

// The pages of one view on pages already begun (the first page is the current one); false when
// `progress` stopped it or `confirmPages` declined a long list.
bool printViewPages(PrintView view, const PrintSources& sources, PagePrinter& pages,
                    const platform::ProgressCallback& progress = {},
                    const std::function<bool(int pages)>& confirmPages = {});

// One job on the printer.
// A list of more pages than this is printed only when the user agrees.
inline constexpr int kPagesWithoutQuestion = 100;

// One job on the printer. `progress` is told how far the job is and can stop it; `confirmPages`
// is asked, with the page count, before a list of more than kPagesWithoutQuestion pages is printed.
PrintResult printView(PrintView view, const PrintSources& sources, platform::Printer& printer,
                      const platform::ProgressCallback& progress = {},
                      const std::function<bool(int pages)>& confirmPages = {});

// The command: the jobs of the index in order on the services' printer; PDFs are opened with the
// shell and the user is told where they are; failures are told too.
void runPrintCommand(int index, const PrintSources& sources);

// Connects `M_QPrint`(0..4) to the command on the session's open log; `sourcesNow` gives the
// prints' inputs as the window shows them at the moment the command runs.
void installPrintCommands(const std::array<QAction*, 5>& items, const session::LogSession& log,
                          std::function<PrintSources()> sourcesNow);

}  // namespace exporting
