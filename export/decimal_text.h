// Numbers as the documents write them: the text core::shortestDecimal gives, without its allocation.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>

namespace exporting {

// Up to 15 significant digits, as "%.15g" in the C locale ("." whatever the locale); "0" for zero
// (also -0) and for what is not finite. The documents write millions of numbers.
inline std::size_t shortest(char (&buf)[40], double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    buf[0] = '0';
    return 1;
  }
  // Whole numbers below 10^15 print as their digits, and the integer path is much faster.
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr - buf);
  return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr -
                                  buf);
}

}  // namespace exporting
