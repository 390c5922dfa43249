// The main window with a log open, for the notes and filtered-save tests: list rows, header, files.
#pragma once

#include "log_file_fixture.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "support/window_fixture.h"

#include <QTest>

namespace exporttest {

// Clocks first: the window's playback takes its clock when the window is built.
struct ClockedWindow {
  testing_env::SteppedClocks clocks;
};

class OpenLogTest : public ClockedWindow, public LogFileTest {
 protected:
  template <typename T = QWidget>
  T* widget(const char* objectName) {
    return testing_env::findWidget<T>(window, QLatin1String(objectName));
  }
  views::LogList* list() { return widget<views::LogList>("Llista"); }
  QString listHeader() { return widget<QLabel>("Eti_Llista")->text(); }
  QString listRow(int row) { return list()->model()->index(row, 0).data().toString(); }

  // Writes the log, opens it by its name and forgets the boxes the opening showed.
  void open(const QString& name, const QByteArray& bytes) {
    testing_env::writeLog(name, bytes);
    openByName(name);
    ASSERT_GT(window.session().rowCount(), 0);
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
