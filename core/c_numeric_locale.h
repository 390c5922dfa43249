// Keeps the C runtime's number formatting (LC_NUMERIC) at "C" so that C libraries write "." whatever the user's locale.
#pragma once

namespace core {

// Sets LC_NUMERIC to "C". Call right after the Qt application object is made: on Unix Qt sets the
// C locale from the environment there, and printf-family calls in libraries (the xlsx writer's
// numbers) would then write a decimal comma. Qt's own locale (QLocale) is left to the user.
void useCNumericLocale();

// Holds LC_NUMERIC at "C" while any scope lives (GUI thread only), for code that hands numbers to
// a C library whatever the process's locale; the last one to end puts back what was set before,
// in whatever order overlapping scopes end.
class CNumericLocaleScope {
 public:
  CNumericLocaleScope();
  ~CNumericLocaleScope();
  CNumericLocaleScope(const CNumericLocaleScope&) = delete;
  CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;
};

}  // namespace core
