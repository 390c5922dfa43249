/*
 * Turns print calls into painter calls on a paged device, keeping the current position and font
 * between them. The setters change m_font and applyFont() hands it to the painter; printLine()
 * draws at the position and moves it down. Painting lasts from the constructor to end() or the
 * destructor. newPage() leaves the position alone, so the caller has to set it for the new page.
 */
#include "export/page_printer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

namespace exporting {

namespace {
constexpr double kDefaultPoints = 10;
constexpr double kFooterPoints = 5;
}  // namespace

QString footerText() {
  return QStringLiteral("Brennik AvelorViewer V%1.%2.%3")
      .arg(AVELOR_VERSION_MAJOR)
      .arg(AVELOR_VERSION_MINOR)
      .arg(AVELOR_VERSION_PATCH);
}

PagePrinter::PagePrinter(QPagedPaintDevice* device) : m_device(device) {
  m_font.font.setPointSizeF(kDefaultPoints);
  if (!m_device) return;
  // Turning the page swaps its width and height, so this comes before the sizes are read. If the
  // painter cannot begin, the sizes and page count stay 0 and active() is false.
  m_device->setPageOrientation(QPageLayout::Landscape);
  if (!m_painter.begin(m_device)) return;
  m_width = m_device->width();
  m_height = m_device->height();
  m_pages = 1;
  applyFont();
}

PagePrinter::~PagePrinter() { end(); }

bool PagePrinter::active() const { return m_painter.isActive(); }

void PagePrinter::setFontFamily(const QFont& font) {
  m_font.font.setFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
  m_font.font.setStyleHint(font.styleHint());
  m_font.font.setFixedPitch(font.fixedPitch());
  applyFont();
}

void PagePrinter::setFontSize(double points) {
  m_font.font.setPointSizeF(points);
  applyFont();
}

void PagePrinter::setBold(bool on) {
  m_font.font.setBold(on);
  applyFont();
}

void PagePrinter::setHeading(bool on) {
  m_font.heading = on;
  m_font.font.setUnderline(on);
  applyFont();
}

void PagePrinter::setTextColour(const QColor& colour) { m_font.colour = colour; }

PrintFont PagePrinter::printFont() const { return m_font; }

void PagePrinter::setPrintFont(const PrintFont& font) {
  m_font = font;
  applyFont();
}

void PagePrinter::applyFont() {
  if (active()) m_painter.setFont(m_font.font);
}

void PagePrinter::printLine(const QString& text) {
  const QFontMetricsF metrics(m_font.font, m_device);
  if (active() && !text.isEmpty()) {
    m_painter.setPen(m_font.colour);
    // drawText() takes the baseline, so the ascent is added to make m_y the top of the text.
    m_painter.drawText(QPointF(m_x, m_y + metrics.ascent()), text);
  }
  // X goes back to the page's edge, not to the last setX(), so a caller with a margin sets it
  // before each line. Empty text moves down too.
  m_x = 0;
  m_y += metrics.height();
}

double PagePrinter::textWidth(const QString& text) const {
  return QFontMetricsF(m_font.font, m_device).horizontalAdvance(text);
}

double PagePrinter::lineHeight() const { return QFontMetricsF(m_font.font, m_device).height(); }

void PagePrinter::paintPicture(const std::function<void(QPainter&, const QRectF&)>& paint, const QRectF& rect) {
  if (!active() || !paint || rect.isEmpty()) return;
  m_painter.save();
  m_painter.setClipRect(rect);
  paint(m_painter, rect);
  m_painter.restore();
  applyFont();
}

void PagePrinter::printFooter() {
  // Only the font, heading flag and colour are put back. The position stays below the footer until
  // the caller moves it.
  const PrintFont kept = m_font;
  m_x = 0.8 * m_width;
  m_y = 0.95 * m_height;
  m_font.font.setPointSizeF(kFooterPoints);
  m_font.font.setBold(false);
  m_font.font.setUnderline(false);
  m_font.heading = false;
  m_font.colour = Qt::black;
  applyFont();
  printLine(footerText());
  setPrintFont(kept);
}

void PagePrinter::newPage() {
  if (!active()) return;
  m_device->newPage();
  ++m_pages;
}

void PagePrinter::end() {
  if (active()) m_painter.end();
}

}  // namespace exporting
