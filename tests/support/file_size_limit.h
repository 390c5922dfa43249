// Lets this test process write files only up to a size, as a full disk does: a write past it falls short.
#pragma once

#include <QtGlobal>

#if __has_include(<sys/resource.h>)
#include <csignal>
#include <sys/resource.h>
#define AVELOR_HAS_FILE_SIZE_LIMIT 1
#endif

namespace testing_env {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64 bytes) {
#ifdef AVELOR_HAS_FILE_SIZE_LIMIT
    // Ignored, the signal lets the write return its error (EFBIG) instead of ending the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0) return;
    rlimit limited = m_old;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
#else
    Q_UNUSED(bytes);
#endif
  }
  ~FileSizeLimit() { lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False where the system offers no such limit: the test is skipped then.
  bool active() const { return m_active; }
  void lift() {
#ifdef AVELOR_HAS_FILE_SIZE_LIMIT
    if (m_active) setrlimit(RLIMIT_FSIZE, &m_old);
    if (m_oldHandler != SIG_ERR) std::signal(SIGXFSZ, m_oldHandler);
    m_oldHandler = SIG_ERR;
#endif
    m_active = false;
  }

 private:
  bool m_active = false;
#ifdef AVELOR_HAS_FILE_SIZE_LIMIT
  rlimit m_old{};
  void (*m_oldHandler)(int) = SIG_ERR;
#endif
};

}  // namespace testing_env
