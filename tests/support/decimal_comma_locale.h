// Puts the whole process (C runtime and Qt's default locale) in a decimal-comma locale for one test.
#pragma once

#include <QLocale>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace testing_env {

// Spanish, as the program's users run it: "1234,5" from printf and from QLocale(). Everything is
// put back when it ends, whatever the test's outcome.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : m_previousQt(QLocale()) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    m_previous = current ? current : "C";
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es_ES"}) {
      if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        m_installed = true;
        break;
      }
    }
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, m_previous.c_str());
    QLocale::setDefault(m_previousQt);
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // False when the system lacks the locale (scripts/setup.sh makes it).
  bool installed() const { return m_installed; }

 private:
  std::string m_previous;
  QLocale m_previousQt;
  bool m_installed = false;
};

}  // namespace testing_env

// Starts a decimal-comma locale for the rest of the test, or skips the test without it.
#define USE_DECIMAL_COMMA_LOCALE()                    \
  testing_env::DecimalCommaLocale decimalCommaLocale; \
  if (!decimalCommaLocale.installed()) GTEST_SKIP() << "es_ES.UTF-8 is not installed"
