/*
 * Checks the rules for log names: logNameProblem sorts a name into one NameProblem, with None for
 * a usable one, and badNameMessage turns a problem into text for the user. A table pairs names
 * with the expected problem, and a name with a NUL inside is tested apart from it.
 */
#include "files/log_names.h"

#include <gtest/gtest.h>

namespace {

using files::NameProblem;

struct NameCase {
  const char* utf8;
  NameProblem expected;
};

TEST(LogNames, AcceptsOrdinaryNamesAndRefusesUnsafeOnes) {
  // Must outlive the table, which keeps only a pointer to its characters.
  const std::string longName(260, 'a');
  // Device names match in any letter case and also before a dot, so "con.x" is refused, but only
  // as a whole: "CONSOLE" passes. "COM9" is a device and "COM0" is not.
  const NameCase cases[] = {
      {"flight 2", NameProblem::None},
      {"vuelo_ñandú", NameProblem::None},
      {"flight.2", NameProblem::None},
      {"CONSOLE", NameProblem::None},
      {"COM0", NameProblem::None},
      {"a.b.c", NameProblem::None},
      {"", NameProblem::Empty},
      {"   ", NameProblem::Empty},
      {"a/b", NameProblem::Separator},
      {"a\\b", NameProblem::Separator},
      {"/etc/passwd", NameProblem::Separator},
      {"..", NameProblem::DotDot},
      {"a..b", NameProblem::DotDot},
      {"a\tb", NameProblem::Control},
      {"a\rb", NameProblem::Control},
      {"a\x7f", NameProblem::Control},
      {"a:b", NameProblem::Reserved},
      {"a?b", NameProblem::Reserved},
      {"a*b", NameProblem::Reserved},
      {"a\"b", NameProblem::Reserved},
      {"a<b", NameProblem::Reserved},
      {"a>b", NameProblem::Reserved},
      {"a|b", NameProblem::Reserved},
      {"CON", NameProblem::DeviceName},
      {"con.x", NameProblem::DeviceName},
      {"Lpt1", NameProblem::DeviceName},
      {"COM9", NameProblem::DeviceName},
      {"nul", NameProblem::DeviceName},
      {longName.c_str(), NameProblem::TooLong},
  };
  for (const NameCase& c : cases) EXPECT_EQ(files::logNameProblem(QString::fromUtf8(c.utf8)), c.expected) << c.utf8;
}

TEST(LogNames, RefusesEmbeddedNulAndReportsTheReason) {
  // Built from a QChar because a C string in the table would end at the NUL and be tested as plain
  // "a".
  const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  EXPECT_EQ(files::logNameProblem(withNul), NameProblem::Control);
  const QString message = files::badNameMessage(QStringLiteral("a/b"), NameProblem::Separator);
  EXPECT_TRUE(message.contains("a/b"));
  EXPECT_TRUE(message.contains("separator"));
}

}  // namespace
