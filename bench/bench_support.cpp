/*
 * Prepares what a benchmark runs on, times jobs, reads memory figures and prints results. A
 * generated log is kept in the work folder under a name made from its row count, then linked or
 * copied into the Data folder of a program folder that environment variables point to. The
 * window's program folder must be set up before its application object exists. Memory comes from
 * the process's own status file, so the rise of one step is found by reading VmRSS, calling
 * resetPeak, running the step and reading the peak again.
 */
#include "bench_support.h"

#include "flight_log_generator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace bench {

QString workFolder() {
  const QString fromEnvironment = qEnvironmentVariable("AVELOR_BENCH_DIR");
  if (!fromEnvironment.isEmpty()) {
    QDir().mkpath(fromEnvironment);
    return fromEnvironment;
  }
  // Removed when the program ends.
  static std::unique_ptr<QTemporaryDir> temporary = std::make_unique<QTemporaryDir>();
  // The static object keeps one folder for the whole process, so a later call finds the files an
  // earlier one wrote.
  return temporary->path();
}

QString generatedLog(int rows) {
  const QString path = QDir(workFolder()).filePath(QStringLiteral("generated_%1.txt").arg(rows));
  // Reuse goes by name alone: in a folder named by AVELOR_BENCH_DIR the log outlasts the run, and
  // later runs take it without checking its content.
  if (QFileInfo::exists(path)) return path;
  samples::FlightLogOptions options;
  options.rows = rows;
  options.seed = 1;
  if (!samples::writeFlightLogFile(QFile::encodeName(path).toStdString(), options)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return {};
  }
  return path;
}

void report(const std::string& name, double value, const std::string& unit) {
  // QByteArray::number writes "." whatever the locale the benchmark runs under.
  std::printf("%s: %s %s\n", name.c_str(), QByteArray::number(value, 'f', 2).constData(), unit.c_str());
  // Output to a pipe is buffered in blocks; flushing hands over each result even if a later step
  // crashes.
  std::fflush(stdout);
}

// The key must include its colon. A line "VmRSS:  2048 kB" is cut after the key, trimmed and split
// at the blank, leaving 2048; times 1024 and divided by 1e6 that is about 2.10, in decimal
// megabytes.
double statusMb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0.0;
  // The values are in kB.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() * 1024.0 / 1e6;
  return 0.0;
}

// VmHWM: the high-water mark of resident memory.
double peakRssMb() { return statusMb("VmHWM:"); }

bool placeLog(const QString& source, const QString& target) {
  // Neither link nor copy replaces an existing file, so the log of an earlier run has to go first.
  QFile::remove(target);
  if (!source.isEmpty() && (QFile::link(source, target) || QFile::copy(source, target))) return true;
  std::fprintf(stderr, "cannot place %s\n", qPrintable(target));
  return false;
}

void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  // Writing 5 makes the kernel reset VmHWM. Where the file cannot be opened the old peak stays,
  // and later readings still include it.
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QString useProgramFolder(const QString& folder) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString home = QDir(workFolder()).filePath(folder);
  QDir().mkpath(home);
  qputenv("AVELOR_HOME", QFile::encodeName(home));
  qputenv("AVELOR_SETTINGS", QFile::encodeName(home + QStringLiteral("/settings.ini")));
  return home;
}

QString useGeneratedLogInProgramFolder(int argc, char** argv, int rows, const QString& folder, const QString& logName) {
  const QString source = [&] {
    // Qt allows one application object at a time. This one ends with the lambda, before the caller
    // makes the real one.
    QCoreApplication probe(argc, argv);  // the generator and the paths need an application object
    return generatedLog(rows);
  }();
  const QString data = useProgramFolder(folder) + QStringLiteral("/Data");
  QDir().mkpath(data);
  const QString log = data + QLatin1Char('/') + logName + QStringLiteral(".txt");
  return placeLog(source, log) ? log : QString();
}

logdata::LoadResult loadOnAllCores(const QString& path, logdata::ColumnTable& table) {
  logdata::LoadOptions options;
  options.threads = 0;
  logdata::LoadResult loaded = logdata::loadLog(path, table, options);
  if (!loaded.ok) std::fprintf(stderr, "load failed: %s\n", qPrintable(loaded.errorText));
  return loaded;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // There must be at least one value, as an empty vector has no element here. Four sorted values
  // give index 2, the third.
  return values[values.size() / 2];
}

double medianSeconds(int runs, const std::function<void()>& job, const std::function<void()>& untimed) {
  std::vector<double> times;
  for (int k = 0; k < runs; ++k) {
    // The preparation runs before the stopwatch is made, so its time is left out; an empty
    // function is skipped. At least one run is needed for a median.
    if (untimed) untimed();
    Stopwatch watch;
    job();
    times.push_back(watch.seconds());
  }
  return median(times);
}

QString argument(int argc, char** argv, const char* name) {
  const std::string flag = std::strncmp(name, "--", 2) == 0 ? std::string(name) : "--" + std::string(name);
  // The loop stops one short of the end because a flag in last place has no value after it. The
  // first match wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (flag == argv[i]) return QString::fromLocal8Bit(argv[i + 1]);
  return {};
}

}  // namespace bench
