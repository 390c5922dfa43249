// The main window with a log open, for the notes and filtered-save tests: list rows, header, files.
#pragma once

#include "log_file_fixture.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/playback_clock.h"

#include <QTest>

namespace exporttest {

// Gives every playback created meanwhile a clock the test switches by hand.
struct SteppedClocks {
  views::ManualPlaybackClock* clock = nullptr;
  SteppedClocks() {
    views::installPlaybackClockFactory([this](QObject*) {
      auto c = std::make_unique<views::ManualPlaybackClock>();
      clock = c.get();
      return c;
    });
  }
  ~SteppedClocks() { views::installPlaybackClockFactory({}); }
};

// Clocks first: the window's playback takes its clock when the window is built.
struct ClockedWindow {
  SteppedClocks clocks;
};

class OpenLogTest : public ClockedWindow, public LogFileTest {
 protected:
  template <typename T = QWidget>
  T* widget(const char* objectName) {
    T* w = window.findChild<T*>(QLatin1String(objectName));
    EXPECT_NE(w, nullptr) << objectName;
    return w;
  }
  views::LogList* list() { return widget<views::LogList>("Llista"); }
  QString listHeader() { return widget<QLabel>("Eti_Llista")->text(); }
  QString listRow(int row) { return list()->model()->index(row, 0).data().toString(); }

  // Writes the log, opens it by its name and forgets the boxes the opening showed.
  void open(const QString& name, const QByteArray& bytes) {
    testing_env::writeLog(name, bytes);
    openByName(name);
    ASSERT_GT(window.viewState().RowCount, 0);
  }
  void doubleClickRow(int row) {
    const QModelIndex index = list()->model()->index(row, 0);
    list()->scrollTo(index);
    const QPoint at = list()->visualRect(index).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(list()->selectedRow(), row);
  }
};

}  // namespace exporttest
