// Keeps what a library prints on the process's standard error away from the caller while it lives.
#pragma once

namespace platform {

// While the object lives, standard error (the descriptor, so C libraries too) goes nowhere;
// afterwards it is what it was. Where that cannot be done, standard error is left as it is.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved = -1;
};

}  // namespace platform
