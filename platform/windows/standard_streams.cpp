// The Windows program's standard streams, set before main: a window program started from a console
// writes its batch output and messages there, and every stream is binary so that a --stats or
// --logbook answer has the same bytes as on any other system (no LF turned into CR LF).
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

bool hasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

const bool kStreamsReady = [] {
  // A program of the window subsystem gets no console; its parent's is used when it has one and the
  // streams were not redirected to a file or a pipe.
  if (!hasHandle(STD_OUTPUT_HANDLE) && !hasHandle(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace
