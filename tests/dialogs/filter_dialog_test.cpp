/*
 * Checks the filter dialog, which offers one check box per log column, from its layout and colours
 * to what OK and Esc leave behind. Box i, column i and the setting "Filter_i" belong together,
 * with "1" for checked and "0" for unchecked. Each test prepares the columns and opens "Demo"
 * before triggering the menu action, then compares three places: the stored settings, the column
 * table in memory and the signals the session sent.
 */
#include "dialog_fixture.h"

#include "core/twips.h"
#include "dialogs/filter_dialog.h"
#include "views/readable_colour.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace dialog_test;

namespace {

QWidget* openFilters(app::MainWindow& w) {
  action(w, "M_Filters")->trigger();
  return window("Filtrar");
}

QCheckBox* box(QWidget* d, int i) { return child<QCheckBox>(d, QString("Check1(%1)").arg(i)); }

}  // namespace

TEST(FilterDialog, ListsOneColouredBoxPerColumnWithTheButtonUnderTheLast) {
  // Written before the columns are built, because build() is handed the stored settings at that
  // moment; box 4 must then come up unchecked.
  core::writeSetting("Filter_4", "0");
  app::MainWindow w;
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  w.move(100, 80);
  w.show();
  QWidget* d = openFilters(w);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  // The offset is taken from the main window's outer frame, title bar included. At 15 twips to the
  // pixel 1500 gives 100, and 650 gives 43.3, cut to 43.
  EXPECT_EQ(d->x(), w.frameGeometry().x() + 100);  // 1500 twips
  EXPECT_EQ(d->y(), w.frameGeometry().y() + 43);   // 650 twips
  for (int i = 0; i < 25; ++i) EXPECT_EQ(box(d, i)->isVisible(), i < 18) << i;
  EXPECT_EQ(box(d, 3)->text(), "RPM");
  EXPECT_TRUE(box(d, 3)->isChecked());
  EXPECT_FALSE(box(d, 4)->isChecked());
  const char* boldNames[] = {"Date", "Time", "Longitude", "Latitude", "Notes"};
  for (int i = 0; i < 18; ++i) {
    // Bold goes by the column's name, not its position: the five listed names must be bold and all
    // others must not.
    const bool bold = std::find_if(std::begin(boldNames), std::end(boldNames), [&](const char* n) {
                        return box(d, i)->text() == QLatin1String(n);
                      }) != std::end(boldNames);
    EXPECT_EQ(box(d, i)->font().bold(), bold) << box(d, i)->text().toStdString();
  }
  EXPECT_EQ(box(d, 4)->palette().color(QPalette::WindowText), QColor(255, 0, 0));  // EGT
  // GPS Height's dark red would vanish on the black panel: its name is lightened.
  const QColor gpsHeight = box(d, 16)->palette().color(QPalette::WindowText);
  EXPECT_EQ(box(d, 16)->text(), "GPS Height");
  EXPECT_NE(gpsHeight, QColor(128, 0, 0));
  EXPECT_GE(views::contrastRatio(gpsHeight, Qt::black), 4.5);
  auto* ok = child<QPushButton>(d, "Command1");
  // On the boxes' pitch, where the first hidden box would stand.
  EXPECT_EQ(ok->y(), core::twipsToPx(150 + 300 * 18));
  EXPECT_EQ(box(d, 17)->y(), core::twipsToPx(150 + 300 * 17));
  EXPECT_EQ(d->height(), core::twipsToPx(150 + 300 * 18 + 405 + 100));
}

TEST(FilterDialog, OkStoresEveryColumnAndSendsFilters) {
  app::MainWindow w;
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  auto seen = recordChanges(w);
  QWidget* d = openFilters(w);
  // With nothing stored the box starts checked, so one click clears it.
  box(d, 3)->click();
  child<QPushButton>(d, "Command1")->click();
  settle();
  EXPECT_EQ(*seen, QStringList{"filters"});
  EXPECT_FALSE(dialogs::inputBlocked(&w));
  EXPECT_EQ(window("Filtrar"), nullptr);
  EXPECT_EQ(core::readSetting("Filter_3", "x"), "0");
  // OK must update the table in memory as well as the settings, since the open log is shown from
  // the former.
  EXPECT_EQ(w.session().columns()[3].filter, "0");
  for (int i = 0; i < 18; ++i)
    if (i != 3) EXPECT_EQ(core::readSetting(core::filterSettingName(i), "x"), "1") << i;
  // Only columns in use are written; index 18 is the first hidden box. stored() tells a key that
  // was never written from one that holds a value.
  EXPECT_FALSE(stored("Filter_18").has_value());
}

TEST(FilterDialog, EscStoresNothingAndSendsRes) {
  app::MainWindow w;
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  auto seen = recordChanges(w);
  QWidget* d = openFilters(w);
  box(d, 3)->click();
  box(d, 5)->click();
  // Esc goes to a focused check box rather than to the dialog, to show that it still cancels from
  // there.
  box(d, 5)->setFocus();
  QTest::keyClick(box(d, 5), Qt::Key_Escape);
  settle();
  EXPECT_TRUE(seen->isEmpty()) << "Esc changes nothing the log is shown with";
  EXPECT_FALSE(dialogs::inputBlocked(&w));
  EXPECT_EQ(window("Filtrar"), nullptr);
  EXPECT_FALSE(stored("Filter_3").has_value());
  // The table must keep its old value too, or the cleared box would take effect without being
  // stored.
  EXPECT_EQ(w.session().columns()[3].filter, "1");
}

// With 25 columns the usual sum gives 150 + 300 * 25 = 7650 twips, but 7680 is expected, two
// pixels lower. With none the button takes the first box's place at 150.
TEST(FilterDialog, ButtonPlacementForFullAndEmptyTables) {
  struct Case {
    int columns;
    int okTop;
  };
  for (const Case c : {Case{25, 7680}, Case{0, 150}}) {
    QStringList names;
    for (int i = 0; i < c.columns; ++i) names << QString("Ch%1").arg(i);
    app::MainWindow w;
    // For the empty case build() is not called at all, so the table stays as the new main window
    // made it.
    if (c.columns) w.session().columns().build(names.join(','), core::storedColumnSettings(logdata::kMaxColumns));
    w.session().open("Demo");
    auto seen = recordChanges(w);
    QWidget* d = openFilters(w);
    ASSERT_NE(d, nullptr);
    auto* ok = child<QPushButton>(d, "Command1");
    EXPECT_EQ(ok->y(), core::twipsToPx(c.okTop)) << c.columns;
    EXPECT_EQ(d->height(), core::twipsToPx(c.okTop + 405 + 100)) << c.columns;
    // OK sends "filters" even when there is no column to store.
    ok->click();
    EXPECT_EQ(*seen, QStringList{"filters"});
    settle();
  }
}
