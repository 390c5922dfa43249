/*
 * Switches the process-wide LC_NUMERIC to "C", either for good or while scopes that share one
 * counter and one saved name are alive.
 */
#include "c_numeric_locale.h"

#include <clocale>
#include <string>

namespace core {

namespace {

struct Held {
  int scopes = 0;
  std::string previous;  // copied: the next setlocale call may overwrite the text it returned
};

Held& held() {
  static Held h;
  return h;
}

}  // namespace

void useCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

CNumericLocaleScope::CNumericLocaleScope() {
  Held& h = held();
  // Only the first scope saves the locale. If it ends before a second one, the count falls from 2
  // to 1 and nothing is restored yet.
  if (h.scopes++ > 0) return;
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  h.previous = current ? current : "C";
  if (h.previous != "C") std::setlocale(LC_NUMERIC, "C");
}

CNumericLocaleScope::~CNumericLocaleScope() {
  Held& h = held();
  if (--h.scopes > 0) return;
  if (h.previous != "C") std::setlocale(LC_NUMERIC, h.previous.c_str());
}

}  // namespace core
