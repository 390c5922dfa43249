// The print tests' PDF readers (poppler's pdftotext, pdfinfo and pdftoppm) and simple print inputs.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "export/print_commands.h"

namespace printtest {

inline QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

// The text of each page, in reading order.
inline QStringList pageTexts(const QString& pdf) {
  QStringList pages =
      QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
          .split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();  // after the last page
  return pages;
}

inline int pageCount(const QString& pdf) {
  const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

inline QSizeF pageSizePoints(const QString& pdf) {
  const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// A word on a page with its box in points from the page's top left.
struct Word {
  int page = 0;  // 1-based
  QString text;
  QRectF box;
};

inline std::vector<Word> words(const QString& pdf) {
  const QString html =
      QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  std::vector<Word> out;
  int page = 0;
  static const QRegularExpression token(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto it = token.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
    out.push_back(
        {page, m.captured(5), QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  return out;
}

inline std::vector<Word> wordsNamed(const QString& pdf, const QString& text) {
  std::vector<Word> found;
  for (const Word& w : words(pdf))
    if (w.text == text) found.push_back(w);
  return found;
}

// Page `page` (1-based) as a picture at `dpi`.
inline QImage pageImage(const QString& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
       QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

// Inputs with a map and a graph picture that tests can find on the page: a filled panel with a
// diagonal, and the given legend and list.
inline exporting::PrintSources sources(const QString& name, int rows = 0) {
  exporting::PrintSources s;
  s.logName = name;
  s.mapSize = QSizeF(800, 400);
  s.paintMap = [](QPainter& p, const QRectF& r) {
    p.fillRect(r, Qt::black);
    p.setPen(QPen(QColor(0, 255, 0), 0));
    p.drawLine(r.topLeft(), r.bottomRight());
  };
  s.graphSize = QSizeF(1200, 300);
  s.paintGraph = [](QPainter& p, const QRectF& r) {
    p.fillRect(r, Qt::black);
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.drawLine(r.bottomLeft(), r.topRight());
  };
  s.listHeader = QStringLiteral("    Date      Time  Cycle");
  s.rowCount = rows;
  s.listEntry = [](int row) { return QStringLiteral("26/12/09  10:00:00  %1").arg(row, 5); };
  return s;
}

}  // namespace printtest
