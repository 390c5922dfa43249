// LC_NUMERIC held at "C" for C libraries, and the user's locale back afterwards.
#include "core/c_numeric_locale.h"
#include "support/decimal_comma_locale.h"

#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The decimal point the C runtime's number formatting uses now: what libraries such as the xlsx
// writer put between a number's digits.
std::string decimalPoint() { return std::localeconv()->decimal_point; }

}  // namespace

TEST(CNumericLocale, ScopesHoldThePointUntilTheLastOneEndsInAnyOrder) {
  USE_DECIMAL_COMMA_LOCALE();
  ASSERT_EQ(decimalPoint(), ",");
  std::optional<core::CNumericLocaleScope> first(std::in_place);
  EXPECT_EQ(decimalPoint(), ".");
  std::optional<core::CNumericLocaleScope> second(std::in_place);
  first.reset();  // two workbooks open, the first one closed first
  EXPECT_EQ(decimalPoint(), ".");
  second.reset();
  EXPECT_EQ(decimalPoint(), ",");
}
