// Command line front of the flight log generator: make-flight-log OUTPUT [--rows N] [--seed S] [--preamble N].
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "flight_log_generator.h"

namespace {

constexpr std::string_view kUsage = "usage: make-flight-log OUTPUT [--rows N] [--seed S] [--preamble N]\n";

// Whole decimal number in [0, limit]; false for anything else (signs, blanks, trailing text).
template <typename T>
bool parseCount(std::string_view text, T limit, T& value) {
  T parsed{};
  const auto res = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars skips no blanks and takes no plus sign, and stopping before the end of the text
  // counts as failure, so "12x" parses as 12 but is refused. The test below zero matters for int,
  // where "-5" does parse. A number too large for T is reported through res.ec.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || parsed < 0 || parsed > limit) {
    return false;
  }
  // Written only on success, so a refused text leaves the caller's value as it was.
  value = parsed;
  return true;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "make-flight-log: %s\n%s", message.c_str(), kUsage.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  samples::FlightLogOptions options;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue = arg == "--rows" || arg == "--seed" || arg == "--preamble";
    if (takesValue) {
      if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
      const std::string_view value = argv[++i];
      bool ok = false;
      if (arg == "--rows") ok = parseCount(value, 100000000, options.rows);
      // T is deduced from both the limit and the field, so their types must match; hence the u
      // suffix on this limit.
      if (arg == "--seed") ok = parseCount(value, 4294967295u, options.seed);
      if (arg == "--preamble") ok = parseCount(value, 1000, options.preambleLines);
      if (!ok) return usageError("invalid value for " + std::string(arg) + ": \"" + std::string(value) + "\"");
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    } else if (!arg.empty() && arg.front() == '-') {
      return usageError("unknown option " + std::string(arg));
    } else if (output.empty()) {
      // An empty argument also lands here and leaves output empty, which ends in the "no output
      // file given" error.
      output = arg;
    } else {
      return usageError("more than one output file given");
    }
  }
  if (output.empty()) return usageError("no output file given");
  if (!samples::writeFlightLogFile(output, options)) {
    std::fprintf(stderr, "make-flight-log: cannot write %s\n", output.c_str());
    // Status 1 marks a failed write, apart from the 2 that usageError returns.
    return 1;
  }
  return 0;
}
