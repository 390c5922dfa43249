// The File menu's recent logs: the last five logs opened, newest first, kept in the settings store.
#pragma once

#include "core/setting_names.h"

#include <QString>
#include <QStringList>
#include <array>

class QAction;

namespace session {
class LogSession;
}  // namespace session

namespace files {

// The stored paths, newest first, unused entries left out.
QStringList recentLogs();
// `path` becomes the newest entry (an older entry of the same file goes); the list keeps five.
void rememberLog(const QString& path);
void forgetLog(const QString& path);

struct RecentLogsMenu {
  std::array<QAction*, core::kRecentCount> items{};  // `M_Recent`(0..4)
  QAction* separator = nullptr;                      // after them; hidden with them while the list is empty
};

// Captions (with the interface language's texts) and visibility from the stored list.
void refreshRecentLogs(const RecentLogsMenu& menu);
// Every log the session reads goes to the top of the list; choosing an entry opens it as File > Open
// log does, or says that its file is gone and takes it off.
void installRecentLogs(const RecentLogsMenu& menu, session::LogSession& session);

}  // namespace files
