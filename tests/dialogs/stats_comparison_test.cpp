// The statistics window showing two flights: each flight's figures and their difference per channel.
#include "analysis/flight_comparison.h"
#include "core/catalog.h"
#include "core/options.h"
#include "dialogs/stats_window.h"
#include "support/flight_fixture.h"
#include "support/test_env.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

const QByteArray kFirst =
    "Date,Time,RPM,EGT,EcuBat,Fuel\r\n"
    "18/07/16,10:00:00,0,20,8.3,5200\r\n"
    "18/07/16,10:00:01,45000,640.5,8.25,5100\r\n"
    "18/07/16,10:00:02,50000,700,8.2,5000\r\n";
// Channels in another order, no Fuel, a channel of its own.
const QByteArray kSecond =
    "Date,Time,EGT,RPM,Smoke,EcuBat\r\n"
    "18/07/16,11:00:00,25,0,1,8.4\r\n"
    "18/07/16,11:00:01,650,47000,1,8.35\r\n"
    "18/07/16,11:00:02,690.25,52000,0,8.31\r\n";

// The flights are loaded and the window is built with the fixture's members; the comparison itself
// is computed in SetUp, so the tests start with finished figures and differ in how they show them.
class StatsComparison : public ::testing::Test {
 protected:
  void SetUp() override {
    core::options().language = core::English;
    // The second flight runs one hour later, so an offset of 3600 seconds pairs 10:00:00 with
    // 11:00:00, and rows 0 to 2 of the first flight match rows 0 to 2 of the second.
    const auto ranges = analysis::alignedRanges(first->clock, 0, 2, second->clock, 3600);
    ASSERT_TRUE(ranges);
    stats = analysis::compareFlights(first->view(), second->view(), *ranges);
    window.show();
  }
  // The language is a program-wide option, so a test that ends in French must not leave it to the
  // next one.
  void TearDown() override { core::options().language = core::English; }

  QTableWidget* table() { return window.findChild<QTableWidget*>("StatsTable"); }
  QString summary() { return window.findChild<QLabel*>("StatsSummary")->text(); }
  QStringList titles() {
    QStringList out;
    for (int k = 0; k < table()->columnCount(); ++k) out << table()->horizontalHeaderItem(k)->text();
    return out;
  }
  QStringList row(int r) {
    QStringList out;
    // The item is used without a null check, so the window has to fill all the cells of a row,
    // even where it has little to say.
    for (int k = 0; k < table()->columnCount(); ++k) out << table()->item(r, k)->text();
    return out;
  }

  std::unique_ptr<flighttest::Flight> first = flighttest::flightOf(kFirst);
  std::unique_ptr<flighttest::Flight> second = flighttest::flightOf(kSecond);
  analysis::ComparisonStats stats;
  dialogs::StatsWindow window{nullptr};
};

TEST_F(StatsComparison, EachFlightThenTheDifferencePerChannel) {
  window.showComparison(stats, QStringLiteral("Today"), QStringLiteral("Last week"));
  EXPECT_EQ(titles(),
            QStringList({"Channel", "Flight", "Count", "Min", "Max", "Mean", "First", "Last", "Last − first"}));
  // Shared channels follow the first flight's order, although the second file lists EGT before
  // RPM, and the second flight's own channel comes last. In this table a mean has two decimals
  // more than the finest other figure of its row: EGT today shows whole numbers and 453.50, last
  // week 690.25 and 455.0833. The difference of the EGT maxima is 690.25 - 700 = -9.75, and that
  // of the last column 665.25 - 680 = -14.75.
  const QList<QStringList> expected = {
      {"RPM", "Today", "3", "0", "50000", "31666.67", "0", "50000", "50000"},
      {"RPM", "Last week", "3", "0", "52000", "33000.00", "0", "52000", "52000"},
      {"RPM", "Difference", "0", "0", "2000", "1333.33", "0", "2000", "2000"},
      {"EGT", "Today", "3", "20", "700", "453.50", "20", "700", "680"},
      {"EGT", "Last week", "3", "25", "690.25", "455.0833", "25", "690.25", "665.25"},
      // In the finer of the two fields' decimals; second minus first.
      {"EGT", "Difference", "0", "5.00", "-9.75", "1.5833", "5.00", "-9.75", "-14.75"},
      {"EcuBat", "Today", "3", "8.2", "8.3", "8.250", "8.3", "8.2", "-0.1"},
      {"EcuBat", "Last week", "3", "8.31", "8.4", "8.3533", "8.4", "8.31", "-0.09"},
      {"EcuBat", "Difference", "0", "0.11", "0.10", "0.1033", "0.10", "0.11", "0.01"},
      // A channel of one flight only: its own row, no difference.
      {"Fuel", "Today", "3", "5000", "5200", "5100.00", "5200", "5000", "-200"},
      {"Smoke", "Last week", "3", "0", "1", "0.67", "1", "0", "-1"},
  };
  // The row count is asserted first, because reading a row the table does not have would go
  // through a null item.
  ASSERT_EQ(table()->rowCount(), int(expected.size()));
  for (int r = 0; r < int(expected.size()); ++r) EXPECT_EQ(row(r), expected[r]) << r;
  // The mask removes the vertical alignment bits, so the comparison looks at left or right alone.
  // The flight names stand left and the figures right.
  EXPECT_EQ(table()->item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(table()->item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  EXPECT_EQ(summary(),
            QStringLiteral("Today: Rows: 3 (rows 0-2)   Duration: 2 s (0:00:02)   Distance: 0 m\n"
                           "Last week: Rows: 3 (rows 0-2)   Duration: 2 s (0:00:02)   Distance: 0 m\n"
                           "Difference (second − first): Rows: 0   Duration: 0 s (0:00:00)   Distance: 0 m   "
                           "Offset: 3600 s (1:00:00)"));
  // The copied text holds the summary and every row.
  EXPECT_TRUE(window.text().startsWith(summary() + '\n'));
  // Row 5 is the EGT difference; in the copied text its cells are joined by tabs and the line ends
  // with a newline.
  EXPECT_TRUE(window.text().contains(expected[5].join('\t') + '\n'));
}

TEST_F(StatsComparison, HeadingsInEachLanguageTheFiguresAlike) {
  // The three arrays are read at language - 1, so their order must follow the language numbers:
  // Spanish, Catalan, English, French.
  const char* flight[] = {"Vuelo", "Vol", "Flight", "Vol"};
  const char* difference[] = {"Diferencia", "Diferència", "Difference", "Différence"};
  const char* summaryLine[] = {"Diferencia (segundo − primero): Filas: 0", "Diferència (segon − primer): Files: 0",
                               "Difference (second − first): Rows: 0", "Différence (second − premier): Lignes: 0"};
  window.showComparison(stats, QStringLiteral("A"), QStringLiteral("B"));
  // Taken while the language is still English. Dropping the first two cells, the channel and the
  // translated heading, leaves the figures, which must be the same text in all four languages,
  // decimal point included.
  const QStringList english = row(5);
  for (int language = core::Spanish; language <= core::French; ++language) {
    SCOPED_TRACE(language);
    core::options().language = static_cast<std::int16_t>(language);
    window.showComparison(stats, QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(titles()[1], QString::fromUtf8(flight[language - 1]));
    EXPECT_EQ(row(5)[1], QString::fromUtf8(difference[language - 1]));
    EXPECT_EQ(row(5).mid(2), english.mid(2));
    // The section from index 2 skips the lines of the two flights, leaving the difference line to
    // be compared.
    EXPECT_TRUE(summary().section('\n', 2).startsWith(QString::fromUtf8(summaryLine[language - 1])))
        << summary().toStdString();
  }
}

TEST_F(StatsComparison, OneLogAfterAComparisonIsAsBefore) {
  // A window that never showed a comparison gives the reference for one that did, so anything the
  // comparison leaves behind shows up as a difference.
  dialogs::StatsWindow fresh(nullptr);
  fresh.showStats(stats.first, {});
  window.showComparison(stats, QStringLiteral("Today"), QStringLiteral("Last week"));
  window.showStats(stats.first, {});
  EXPECT_EQ(window.text(), fresh.text());
  EXPECT_EQ(titles().size(), 8);
  // In a comparison this column holds the flight names, aligned left. Back to one log it holds
  // figures again and must be aligned right.
  EXPECT_EQ(table()->item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

}  // namespace
