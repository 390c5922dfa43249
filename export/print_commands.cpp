/*
 * Carries a print menu item from the click to the finished pages. installPrintCommands() checks
 * the log and gathers the sources, runPrintCommand() turns the item's index into views, and
 * printView() runs one printer job per view: begin, draw through a PagePrinter, then abort or
 * finish. The drawing functions share that PagePrinter, whose position and font carry over from
 * call to call, so their order matters. A cancel comes back as false from the drawing and ends the
 * whole command, whereas a failed job is noted and the next one still runs.
 */
#include "export/print_commands.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "export/export_messages.h"
#include "export/export_rows.h"
#include "files/log_checks.h"
#include "export/page_printer.h"
#include "platform/services.h"
#include "session/list_font.h"
#include "session/log_session.h"

#include <QAction>
#include <QDir>
#include <algorithm>
#include <climits>
#include <memory>

namespace exporting {

namespace {

// A picture or legend line goes no lower than where the list breaks its pages.
constexpr double kPageBottom = 0.9;
constexpr double kListLeft = 0.06;
constexpr double kListPoints = 7;

QString viewCaption(PrintView view) {
  switch (view) {
    case PrintView::Map: return core::tr(10).trimmed();
    case PrintView::Graph: return core::tr(12).trimmed();
    case PrintView::List: return core::tr(11).trimmed();
  }
  return {};
}

// These endings go into file names and are fixed, while the captions are looked up through
// core::tr().
const char* viewSuffix(PrintView view) {
  switch (view) {
    case PrintView::Map: return "map";
    case PrintView::Graph: return "graph";
    case PrintView::List: return "list";
  }
  return "";
}

// A blank log name gives "Avelor", so that document names and PDF paths still have a base.
QString fileBase(const QString& logName) {
  const QString name = logName.trimmed();
  return name.isEmpty() ? QStringLiteral("Avelor") : name;
}

QString printingLabel() {
  return core::translated({"Imprimiendo...", "S'està imprimint...", "Printing...", "Impression en cours..."});
}

QString manyPagesQuestion(int pages) {
  return core::translated({"La lista ocupa %1 páginas. ¿Quiere imprimirla?",
                           "La llista ocupa %1 pàgines. La voleu imprimir?",
                           "The list takes %1 pages. Do you want to print it?",
                           "La liste occupe %1 pages. Voulez-vous l'imprimer ?"})
      .arg(pages);
}

// Only where the pages go straight to the printer and it cannot withdraw them.
QString partlyPrintedMessage(const QString& document) {
  return core::translated({"%1 se ha detenido, pero la impresora ya había recibido sus primeras páginas: se imprimirán "
                           "si no cancela el trabajo en la cola de la impresora.",
                           "%1 s'ha aturat, però la impressora ja n'havia rebut les primeres pàgines: s'imprimiran si "
                           "no cancel·leu el treball a la cua de la impressora.",
                           "%1 was stopped, but the printer had already received its first pages: they will print "
                           "unless the job is cancelled in the printer's queue.",
                           "%1 a été arrêté, mais l'imprimante en avait déjà reçu les premières pages : elles seront "
                           "imprimées si vous n'annulez pas la tâche dans la file de l'imprimante."})
      .arg(document);
}

// The 12 point bold heading style stays on afterwards; a caller that prints more text has to
// switch it off, as printGraph() does.
void titleBlock(PagePrinter& p, const QString& logName) {
  p.setX(0.1 * p.pageWidth());
  p.setY(0.1 * p.pageHeight());
  p.setBold(true);
  p.setHeading(true);
  p.setFontSize(12);
  p.printLine(logName);
}

void printMap(PagePrinter& p, const PrintSources& s) {
  titleBlock(p, s.logName);
  p.paintPicture(s.paintMap, pictureRect(PrintView::Map, p.pageWidth(), p.pageHeight(), s.mapSize));
  p.printFooter();
}

void printGraph(PagePrinter& p, const PrintSources& s) {
  titleBlock(p, s.logName);
  const double pw = p.pageWidth();
  const double ph = p.pageHeight();
  p.paintPicture(s.paintGraph, pictureRect(PrintView::Graph, pw, ph, s.graphSize));
  p.setBold(false);
  p.setHeading(false);
  p.setFontSize(8);
  // The legend starts a little below the frame. On a page 1000 high the frame's top is 200, so a
  // frame 400 high ends at 600 and the first line stands at 620. The frame's height is used even
  // when the picture inside it is shorter.
  p.setY(pictureFrame(PrintView::Graph, pw, ph, s.graphSize).height() + 1.1 * (0.2 * ph));
  // Hidden entries count towards the limit too, because it is applied before they are passed over.
  const int labels = std::min<int>(int(s.legend.size()), kLegendLines);
  for (int k = 0; k < labels; ++k) {
    const LegendLine& line = s.legend[std::size_t(k)];
    if (!line.visible) continue;
    // A long legend below a tall picture goes on to the next page instead of off this one.
    if (p.y() > kPageBottom * ph) {
      // The footer needs the page it belongs to, so it comes before newPage(). It gives the font
      // back but moves the position, hence the new Y here and the X set for each line.
      p.printFooter();
      p.newPage();
      p.setY(0.1 * ph);
    }
    p.setX(0.1 * pw);
    // The legend stands on a dark panel; on paper white would vanish.
    p.setTextColour(line.colour.rgb() == QColor(Qt::white).rgb() ? QColor(Qt::black) : line.colour);
    p.printLine(line.caption);
  }
  p.printFooter();
}

// Leaves plain type set and the position under a blank line, where the first row goes. printList()
// calls it again after each page break, which also brings the position back to the top.
void listHeader(PagePrinter& p, const QString& header) {
  p.setBold(true);
  p.setHeading(true);
  p.setX(kListLeft * p.pageWidth());
  p.setY(0.06 * p.pageHeight());
  p.printLine(header);
  p.setBold(false);
  p.setHeading(false);
  p.printLine(QStringLiteral(" "));
}

// Rows the list prints on a page after its header: the page breaks once a row ends below kPageBottom.
int listRowsPerPage(const PagePrinter& p, double firstRowTop) {
  const double line = p.lineHeight();
  // A line height of zero or not a number would spoil the division, so one row is assumed.
  if (!(line > 0)) return 1;
  // The added row is the one that crosses the limit, since printList() breaks only after it. On a
  // page 1000 high with the first row at 80 and lines of 10, (900 - 80) / 10 + 1 gives 83 rows.
  return std::max(1, static_cast<int>((kPageBottom * p.pageHeight() - firstRowTop) / line) + 1);
}

// False when the user stopped it, by the page question or by the progress window.
bool printList(PagePrinter& p, const PrintSources& s, const platform::ProgressCallback& progress,
               const std::function<bool(int)>& confirmPages) {
  p.setFontFamily(session::listFont());
  p.setFontSize(kListPoints);
  // Every row is as wide as the header. A wide log gets a smaller type rather than losing its
  // right-hand columns (the notes among them) past the edge of the paper.
  const double room = (1.0 - 2 * kListLeft) * p.pageWidth();
  const double width = p.textWidth(s.listHeader);
  // With a room of 880 and a header 1100 wide, the 7 points become 5.6. The size is settled before
  // the header and the page count, as both depend on it.
  if (width > room) p.setFontSize(kListPoints * room / width);
  const session::RowSpan rows = exportedRows(s.rowCount, s.window);
  listHeader(p, s.listHeader);
  // The sum is done in 64 bits. A span whose last row is before its first gives 0, and the page
  // then has only the header and footer.
  const qint64 count = std::max<qint64>(qint64(rows.last) - rows.first + 1, 0);
  const qint64 perPage = listRowsPerPage(p, p.y());
  // Rounds up: 84 rows at 83 a page give (84 + 82) / 83 = 2 pages.
  const qint64 pages = std::max<qint64>(1, (count + perPage - 1) / perPage);
  // The first header is already drawn by now, because the row count per page depends on where it
  // ends. A refusal therefore has to go back to printView(), which aborts the job.
  if (pages > kPagesWithoutQuestion && confirmPages && !confirmPages(int(std::min<qint64>(pages, INT_MAX))))
    return false;
  // A printed row costs far more than a comparison: a short stride keeps Cancel quick.
  platform::ProgressPoll poll(progress, count, 64);
  for (int r = rows.first; r <= rows.last; ++r) {
    if (!poll(qint64(r) - rows.first)) return false;
    p.setX(kListLeft * p.pageWidth());
    p.printLine(s.listEntry ? s.listEntry(r) : QString());
    // No page is started for rows that do not exist: the last page ends with the last row.
    if (p.y() > kPageBottom * p.pageHeight() && r < rows.last) {
      p.printFooter();
      p.newPage();
      listHeader(p, s.listHeader);
    }
  }
  p.printFooter();
  return true;
}

}  // namespace

// An empty result means that the item prints nothing from here; installPrintCommands() leaves such
// an item, index 3 for one, unconnected.
std::vector<PrintView> printJobsFor(int index) {
  switch (index) {
    case 0: return {PrintView::Map};
    case 1: return {PrintView::List};
    case 2: return {PrintView::Graph};
    case 4: return {PrintView::Map, PrintView::Graph, PrintView::List};
    default: return {};
  }
}

// The space kept for a picture, never reaching below kPageBottom. On a 1000 by 700 page with a
// panel twice as wide as high, the graph's frame is 700 / 2 + 100 = 450 high, while the map's 600
// is cut to 630 - 140 = 490. The list, or a panel without an area, gets an empty rectangle.
QRectF pictureFrame(PrintView view, double pageWidth, double pageHeight, const QSizeF& panel) {
  if (view == PrintView::List || !(panel.width() > 0) || !(panel.height() > 0)) return {};
  const double r = panel.width() / panel.height();
  const double height = (view == PrintView::Map ? pageWidth : pageHeight) / r + 0.1 * pageWidth;
  const double top = 0.2 * pageHeight;
  return QRectF(0.1 * pageWidth, top, 0.8 * pageWidth, std::min(height, kPageBottom * pageHeight - top));
}

// Fits the panel's shape into the frame, centred across and set against its top. A square map on a
// 1000 by 700 page has a frame 800 by 490, so it is drawn 490 by 490 with its left edge at 100 +
// 310 / 2 = 255.
QRectF pictureRect(PrintView view, double pageWidth, double pageHeight, const QSizeF& panel) {
  const QRectF frame = pictureFrame(view, pageWidth, pageHeight, panel);
  if (frame.isEmpty()) return {};
  const double r = panel.width() / panel.height();
  const double width = std::min(frame.width(), frame.height() * r);
  const double left = frame.left() + (frame.width() - width) / 2;
  return QRectF(left, frame.top(), width, width / r);
}

QString printDocumentName(PrintView view, const QString& logName) {
  return fileBase(logName) + QStringLiteral(" - ") + viewCaption(view);
}

QString printPdfPath(PrintView view, const QString& logName) {
  return QDir(core::dataFolder())
      .filePath(fileBase(logName) + QLatin1Char('_') + QLatin1String(viewSuffix(view)) + QStringLiteral(".pdf"));
}

bool printViewPages(PrintView view, const PrintSources& sources, PagePrinter& p,
                    const platform::ProgressCallback& progress, const std::function<bool(int pages)>& confirmPages) {
  // The map and graph are drawn without a further check, so this is their one chance to be
  // cancelled before drawing.
  if (progress && !progress(0)) return false;
  switch (view) {
    case PrintView::Map: printMap(p, sources); break;
    case PrintView::Graph: printGraph(p, sources); break;
    case PrintView::List: return printList(p, sources, progress, confirmPages);
  }
  return true;
}

PrintResult printView(PrintView view, const PrintSources& sources, platform::Printer& printer,
                      const platform::ProgressCallback& progress, const std::function<bool(int pages)>& confirmPages) {
  PrintResult result;
  result.document = printDocumentName(view, sources.logName);
  auto job = printer.begin(result.document, printPdfPath(view, sources.logName));
  if (!job) {
    result.error = QStringLiteral("the print could not be started");
    return result;
  }
  {
    // This block ends before finish() is called, so the painter has let go of the job's device by
    // then.
    PagePrinter p(job->device());
    if (p.active()) result.cancelled = !printViewPages(view, sources, p, progress, confirmPages);
    result.pages = result.cancelled ? 0 : p.pageCount();
    // Withdrawn while the painter is still on it: its end would hand a printer job over.
    if (result.cancelled) result.withdrawn = job->abort();
    p.end();
  }
  // A cancelled job is not finished and gets no error text here, so callers test the cancelled
  // flag before ok.
  if (result.cancelled) return result;
  result.ok = job->finish(&result.error);
  if (result.ok)
    result.pdfPath = job->pdfPath();
  else if (result.error.isEmpty())
    result.error = QStringLiteral("the print could not be finished");
  return result;
}

// Paths and problems are gathered over all the jobs, so the user gets one message at the end
// instead of one per view. Without a printer service nothing happens.
void runPrintCommand(int index, const PrintSources& sources) {
  platform::Services& services = platform::services();
  if (!services.printer) return;
  QStringList pdfs;
  QStringList problems;
  const std::vector<PrintView> views = printJobsFor(index);
  const std::unique_ptr<platform::ProgressJob> progress = platform::startProgress(printingLabel());
  const auto confirmPages = [&services](int pages) {
    // With no prompts to ask through, a long list is printed; otherwise anything but Yes stops it.
    return !services.prompts || services.prompts->ask(manyPagesQuestion(pages), core::tr(7), platform::Icon::Question,
                                                      platform::Answer::No) == platform::Answer::Yes;
  };
  for (int i = 0; i < int(views.size()); ++i) {
    const PrintResult result =
        printView(views[std::size_t(i)], sources, *services.printer,
                  platform::progressPart(progress->callback(), i, int(views.size())), confirmPages);
    // The jobs already done stay done; a stopped one ends the command. A printer that cannot
    // withdraw a job (pages drawn straight onto it) prints those drawn before the stop: the user
    // is told so.
    if (result.cancelled) {
      if (!result.withdrawn) problems << partlyPrintedMessage(result.document);
      break;
    }
    if (!result.ok) {
      problems << printFailedMessage(result.document, result.error);
      continue;
    }
    if (result.pdfPath.isEmpty()) continue;
    // The path is listed before the file is opened, so a PDF that no program could show is still
    // reported as saved, next to the reason.
    pdfs << QDir::toNativeSeparators(result.pdfPath);
    QString reason;
    if (services.shell && !services.shell->open(result.pdfPath, &reason))
      problems << notOpenedMessage(pdfs.back(), reason);
  }
  // A job that went well and left no PDF ends without a message.
  if (!services.prompts || (pdfs.isEmpty() && problems.isEmpty())) return;
  QStringList parts;
  if (!pdfs.isEmpty()) parts << pdfSavedMessage(pdfs);
  parts << problems;
  services.prompts->inform(parts.join(QStringLiteral("\n\n")), core::tr(7),
                           problems.isEmpty() ? platform::Icon::Information : platform::Icon::Warning);
}

void installPrintCommands(const std::array<QAction*, 5>& items, const session::LogSession& log,
                          std::function<PrintSources()> sourcesNow) {
  if (!sourcesNow) return;
  for (int i = 0; i < int(items.size()); ++i) {
    QAction* item = items[std::size_t(i)];
    if (!item || printJobsFor(i).empty()) continue;
    // The log is held by reference and must outlive the menu item, whose end also ends the
    // connection. The sources are asked for at each click, after the log check has passed, so the
    // pages show the state of that moment.
    QObject::connect(item, &QAction::triggered, item, [i, &log, sourcesNow] {
      if (files::openLogWritable(log.name(), log.store(), core::tr(7))) runPrintCommand(i, sourcesNow());
    });
  }
}

}  // namespace exporting
