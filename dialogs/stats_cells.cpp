/*
 * Turns computed statistics into the translated strings of the table and its summary; it keeps no
 * state and does no arithmetic beyond a few subtractions. Titles and cells are built separately
 * and meet only by position, so a column added, dropped or moved in one must change in the others
 * too. For a comparison, comparisonRows puts a channel and a flight cell before the same seven
 * figures that a single log's row has, whether these come from channelCells or differenceCells.
 */
#include "dialogs/stats_cells.h"

#include "analysis/stats_text.h"
#include "core/catalog.h"

#include <algorithm>

namespace dialogs {

namespace {

QString differenceWord() { return core::translated({"Diferencia", "Diferència", "Difference", "Différence"}); }

QString rowsWord() { return core::translated({"Filas", "Files", "Rows", "Lignes"}); }
QString durationWord() { return core::translated({"Duración", "Durada", "Duration", "Durée"}); }
QString distanceWord() { return core::translated({"Distancia", "Distància", "Distance", "Distance"}); }
QString noTimeWord() { return core::translated({"sin hora", "sense hora", "no time", "sans heure"}); }

// The difference of two channels' figures, in as many decimals as the finer of their fields.
QStringList differenceCells(const analysis::ChannelDifference& d, const analysis::ChannelStats& first,
                            const analysis::ChannelStats& second) {
  // Seven cells in the order channelCells uses, so the difference lines up under the two flights'
  // figures.
  QStringList cells{QString::number(d.count)};
  // The minimum stands for all the optional figures: without it the count is followed by six
  // blanks, and with it the other four are read too, so the five must be set together.
  if (!d.minimum) return cells << QString() << QString() << QString() << QString() << QString() << QString();
  const int decimals = std::max(analysis::channelDecimals(first), analysis::channelDecimals(second));
  // How much more the second flight's channel changed over its range: 10 to 17 against 10 to 14
  // gives 7 - 4 = 3. A negative result means its net change was the lower one.
  const double change = (second.last - second.first) - (first.last - first.first);
  return cells << analysis::differenceText(*d.minimum, decimals) << analysis::differenceText(*d.maximum, decimals)
               << analysis::meanText(*d.mean, decimals) << analysis::differenceText(*d.first, decimals)
               << analysis::differenceText(*d.last, decimals) << analysis::differenceText(change, decimals);
}

}  // namespace

// Eight titles for one log, nine for a comparison, ten for one log with limits. The limit titles
// go last because the window appends their cells after channelCells' figures.
QStringList statsTitles(bool comparison, bool withLimits) {
  QStringList titles{core::translated({"Canal", "Canal", "Channel", "Canal"})};
  if (comparison) titles << core::translated({"Vuelo", "Vol", "Flight", "Vol"});
  titles << core::translated({"Valores", "Valors", "Count", "Valeurs"})
         << core::translated({"Mínimo", "Mínim", "Min", "Min"}) << core::translated({"Máximo", "Màxim", "Max", "Max"})
         << core::translated({"Media", "Mitjana", "Mean", "Moyenne"})
         << core::translated({"Primero", "Primer", "First", "Premier"})
         << core::translated({"Último", "Últim", "Last", "Dernier"})
         << core::translated({"Último − primero", "Últim − primer", "Last − first", "Dernier − premier"});
  if (withLimits) {
    titles << core::translated({"Fuera de límites", "Fora de límits", "Outside limits", "Hors limites"})
           << core::translated({"Tiempo fuera (s)", "Temps fora (s)", "Time outside (s)", "Temps hors (s)"});
  }
  return titles;
}

QStringList channelCells(const analysis::ChannelStats& c) {
  QStringList cells{QString::number(c.count)};
  // A channel without values keeps its row, with count 0 and six blanks, so that figures computed
  // from nothing are not shown as numbers.
  if (c.count == 0) return cells << QString() << QString() << QString() << QString() << QString() << QString();
  const int decimals = analysis::channelDecimals(c);
  return cells << analysis::valueText(c.minimum) << analysis::valueText(c.maximum)
               << analysis::meanText(c.mean, decimals) << analysis::valueText(c.first) << analysis::valueText(c.last)
               << analysis::differenceText(c.last - c.first, decimals);
}

QString statsSummary(const analysis::RangeStats& stats) {
  const QString range = core::translated({"filas", "files", "rows", "lignes"});
  // The duration is optional; without one the words for "no time" take its place.
  const QString durationText = stats.durationSeconds ? analysis::durationText(*stats.durationSeconds) : noTimeWord();
  // Reads like "Rows: 120 (rows 5-124)", then duration and distance. One arg call fills the nine
  // places in a single pass, so a % inside an inserted text is not taken for a place.
  return QStringLiteral("%1: %2 (%3 %4-%5)   %6: %7   %8: %9")
      .arg(rowsWord(), QString::number(stats.rows), range, QString::number(stats.firstRow),
           QString::number(stats.lastRow), durationWord(), durationText, distanceWord(),
           analysis::distanceText(stats.distanceMetres));
}

std::vector<QStringList> comparisonRows(const analysis::ComparisonStats& stats, const QString& firstName,
                                        const QString& secondName) {
  std::vector<QStringList> rows;
  // Marks the second flight's channels already listed beside one of the first's, so that the last
  // loop adds just those left over.
  std::vector<bool> secondShown(stats.second.channels.size(), false);
  for (std::size_t k = 0; k < stats.first.channels.size(); ++k) {
    const analysis::ChannelStats& a = stats.first.channels[k];
    rows.push_back(QStringList{a.name, firstName} + channelCells(a));
    // Here k is a position in the first flight's channel list, not a column number; the first
    // difference that names it is used.
    const auto match = std::find_if(stats.channels.begin(), stats.channels.end(),
                                    [k](const analysis::ChannelDifference& d) { return d.firstChannel == k; });
    if (match == stats.channels.end()) continue;
    const analysis::ChannelStats& b = stats.second.channels[match->secondChannel];
    secondShown[match->secondChannel] = true;
    rows.push_back(QStringList{b.name, secondName} + channelCells(b));
    // The difference row carries the first flight's channel name, even where the second's is spelt
    // otherwise.
    rows.push_back(QStringList{a.name, differenceWord()} + differenceCells(*match, a, b));
  }
  for (std::size_t k = 0; k < stats.second.channels.size(); ++k) {
    const analysis::ChannelStats& b = stats.second.channels[k];
    if (!secondShown[k]) rows.push_back(QStringList{b.name, secondName} + channelCells(b));
  }
  return rows;
}

QString comparisonSummary(const analysis::ComparisonStats& stats, const QString& firstName, const QString& secondName) {
  const QString difference = core::translated({"Diferencia (segundo − primero)", "Diferència (segon − primer)",
                                               "Difference (second − first)", "Différence (second − premier)"});
  const QString offset = core::translated({"Desfase", "Desfasament", "Offset", "Décalage"});
  const QString differenceLine =
      QStringLiteral("%1: %2: %3   %4: %5   %6: %7   %8: %9")
          .arg(difference, rowsWord(), QString::number(stats.rows), durationWord(),
               stats.durationSeconds ? analysis::durationText(*stats.durationSeconds) : noTimeWord(), distanceWord(),
               analysis::distanceText(stats.distanceMetres), offset,
               analysis::durationText(stats.ranges.offsetSeconds));
  return QStringLiteral("%1: %2\n%3: %4\n%5")
      .arg(firstName, statsSummary(stats.first), secondName, statsSummary(stats.second), differenceLine);
}

}  // namespace dialogs
