#include "scroll_bar_style.h"

#include <QScrollBar>

namespace views {

namespace {

QString rgba(const QColor& c, int alpha) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

}  // namespace

void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground) {
  const bool horizontal = bar->orientation() == Qt::Horizontal;
  const QString along = horizontal ? QStringLiteral("width") : QStringLiteral("height");
  const QString across = horizontal ? QStringLiteral("height") : QStringLiteral("width");
  const QString kind = horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
  bar->setStyleSheet(QStringLiteral("QScrollBar:%1 { background: %2; border: 1px solid %3; %4: %8px; margin: 0; }"
                                    "QScrollBar::handle:%1 { background: %5; border-radius: 3px; margin: 2px; min-%6: 24px; }"
                                    "QScrollBar::handle:%1:hover { background: %7; }"
                                    "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { %6: 0; border: none; }"
                                    "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
                         .arg(kind, background.name(), rgba(foreground, 90), across, rgba(foreground, 150), along,
                              rgba(foreground, 210), QString::number(kScrollBarThickness)));
}

}  // namespace views
