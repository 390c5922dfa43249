// LC_NUMERIC held at "C" for C libraries, and the user's locale back afterwards.
#include "core/c_numeric_locale.h"
#include "support/decimal_comma_locale.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// What the C runtime's printf makes of 1.5: the thing libraries such as the xlsx writer write.
std::string printed() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  return buf;
}

}  // namespace

TEST(CNumericLocale, ScopesHoldThePointUntilTheLastOneEndsInAnyOrder) {
  USE_DECIMAL_COMMA_LOCALE();
  ASSERT_EQ(printed(), "1,5");
  std::optional<core::CNumericLocaleScope> first(std::in_place);
  EXPECT_EQ(printed(), "1.5");
  std::optional<core::CNumericLocaleScope> second(std::in_place);
  first.reset();  // two workbooks open, the first one closed first
  EXPECT_EQ(printed(), "1.5");
  second.reset();
  EXPECT_EQ(printed(), "1,5");
}
