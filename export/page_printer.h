// Pages printed the way the print commands think of a printer: a current position, a font, lines and pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace exporting {

// What the footer puts aside and gives back.
struct PrintFont {
  QFont font;
  bool heading = false;
  QColor colour = Qt::black;
};

// Positions are device units with the origin at the page's top left; PW and PH are the page's
// width and height in them. Headings switch on underlining besides bold.
class PagePrinter {
 public:
  // Turns the page to landscape (the jobs' page setting), then starts the first page. Without a
  // device nothing is painted.
  explicit PagePrinter(QPagedPaintDevice* device);
  ~PagePrinter();
  PagePrinter(const PagePrinter&) = delete;
  PagePrinter& operator=(const PagePrinter&) = delete;

  bool active() const;
  int pageWidth() const { return m_width; }
  int pageHeight() const { return m_height; }
  int pageCount() const { return m_pages; }

  void setX(double x) { m_x = x; }
  void setY(double y) { m_y = y; }
  double x() const { return m_x; }
  double y() const { return m_y; }

  // Family and fall-backs of `font`, keeping size and style.
  void setFontFamily(const QFont& font);
  void setFontSize(double points);
  void setBold(bool on);
  void setHeading(bool on);
  void setTextColour(const QColor& colour);
  PrintFont printFont() const;
  void setPrintFont(const PrintFont& font);

  // The text with its top at the current position; the position moves to the start of the next line.
  void printLine(const QString& text);
  // How wide the text prints in the current font, and how far printLine moves down in it.
  double textWidth(const QString& text) const;
  double lineHeight() const;
  // Paints into rect through the painter (clipped to it).
  void paintPicture(const std::function<void(QPainter&, const QRectF&)>& paint, const QRectF& rect);
  // The version line in the bottom right corner; the font, heading style and colour are restored.
  void printFooter();
  void newPage();
  // Ends the document on the device (the job's finish() follows).
  void end();

 private:
  void applyFont();

  QPagedPaintDevice* m_device = nullptr;
  QPainter m_painter;
  int m_width = 0;
  int m_height = 0;
  int m_pages = 0;
  double m_x = 0;
  double m_y = 0;
  PrintFont m_font;
};

// "Brennik AvelorViewer V" and the version as major.minor.revision.
QString footerText();

}  // namespace exporting
