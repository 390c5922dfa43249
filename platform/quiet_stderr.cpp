/*
 * Points descriptor 2 at the null device and restores it from a saved duplicate; m_saved stays -1
 * when there is nothing to restore.
 */
#include "quiet_stderr.h"

#include <cstdio>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define open _open
constexpr const char* kNowhere = "NUL";
#else
#include <unistd.h>
constexpr const char* kNowhere = "/dev/null";
#endif

namespace platform {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int nowhere = open(kNowhere, O_WRONLY);
  if (nowhere < 0) return;
  m_saved = dup(2);
  if (m_saved >= 0 && dup2(nowhere, 2) < 0) {
    close(m_saved);
    m_saved = -1;
  }
  close(nowhere);
}

QuietStderr::~QuietStderr() {
  if (m_saved < 0) return;
  // Flushed before the switch back, or text still buffered would appear on the restored stream.
  std::fflush(stderr);
  dup2(m_saved, 2);
  close(m_saved);
}

}  // namespace platform
