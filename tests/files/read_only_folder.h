// Makes a folder read-only for the scope of a test, also when the tests run as root.
#pragma once

#include <QFile>
#include <QString>

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace exporttest {

// Root ignores folder permissions through CAP_DAC_OVERRIDE; the guard takes that capability out of
// the thread's effective set while it lives, so the permissions apply as they do for a user.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& folder) : m_folder(folder) {
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
#if defined(__linux__)
    if (geteuid() == 0) {
      m_header.version = _LINUX_CAPABILITY_VERSION_3;
      m_header.pid = 0;
      if (syscall(SYS_capget, &m_header, m_saved) == 0) {
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
      }
    }
#endif
  }
  ~ReadOnlyFolder() {
#if defined(__linux__)
    if (m_dropped) syscall(SYS_capset, &m_header, m_saved);
#endif
    QFile::setPermissions(m_folder,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // True when a file really cannot be created in the folder (the test relies on it).
  bool effective() const {
    QFile probe(m_folder + QStringLiteral("/probe.tmp"));
    if (probe.open(QIODevice::WriteOnly)) {
      probe.close();
      probe.remove();
      return false;
    }
    return true;
  }

 private:
  QString m_folder;
#if defined(__linux__)
  __user_cap_header_struct m_header{};
  __user_cap_data_struct m_saved[2]{};
  bool m_dropped = false;
#endif
};

}  // namespace exporttest
