// Shared helpers of the dialog tests: the real main window, the signals it receives, widgets by name.
#pragma once

#include "app/main_window.h"
#include "core/settings.h"
#include "dialogs/dialog_support.h"
#include "logdata/column_table.h"
#include "support/test_env.h"
#include "session/log_session.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace dialog_test {

// What the dialogs told the open log changed, in order: "filters", "colours", "language".
inline std::shared_ptr<QStringList> recordChanges(app::MainWindow& w) {
  auto seen = std::make_shared<QStringList>();
  session::LogSession* s = &w.session();
  QObject::connect(s, &session::LogSession::filtersChanged, s, [seen] { seen->append("filters"); });
  QObject::connect(s, &session::LogSession::coloursChanged, s, [seen] { seen->append("colours"); });
  QObject::connect(s, &session::LogSession::languageChanged, s, [seen] { seen->append("language"); });
  return seen;
}

// A visible top-level window by object name.
inline QWidget* window(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
  return nullptr;
}

inline int countWindows(const char* name) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == QLatin1String(name)) ++n;
  return n;
}

template <typename T>
T* child(QWidget* root, const QString& name) {
  T* found = root ? root->findChild<T*>(name) : nullptr;
  if (!found) ADD_FAILURE() << "no control " << name.toStdString();
  return found;
}

// The stored text, or nothing when the setting was never written.
inline std::optional<QString> stored(const char* name) { return core::settingsBackend()->value(QLatin1String(name)); }

inline QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(QLatin1String(name)); }

// Lets deferred deletes of closed windows run.
inline void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

inline const char* kHeader18 =
    "Date,Time,Cycle,RPM,EGT,Pump,Throttle,EcuBat,RxBat,Fuel,BaroAlt,G,Airspeed,Longitude,Latitude,GPS Speed,"
    "GPS Height,Notes";

}  // namespace dialog_test
