// A CUPS scheduler of the test's own (own folder, own socket) with one queue as its default printer:
// every job lands whole as "<title>-job<id>.pdf" in a folder; the machine's printers are left alone.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace testing_env {

class PrintServer {
 public:
  static inline const QString kQueue = QStringLiteral("AvelorTest");

  // Whether the machine has a CUPS scheduler to run (Debian cups-daemon, cups-client).
  static bool available() { return !cupsd().isEmpty() && !lpadmin().isEmpty() && QDir(serverBin()).exists(); }

  // Starts the scheduler and points this process (and the programs it starts) at it through
  // CUPS_SERVER; false with a reason when it did not start.
  bool start(QString* why) {
    if (!available()) {
      *why = QStringLiteral("cupsd or lpadmin is missing");
      return false;
    }
    if (!m_root.isValid()) {
      *why = m_root.errorString();
      return false;
    }
    const QDir root(m_root.path());
    for (const char* dir : {"bin/backend", "spool/temp", "log", "cache", "state", "jobs"})
      root.mkpath(QLatin1String(dir));
    // The scheduler's own programs, but a backend of ours.
    for (const char* dir : {"daemon", "filter", "notifier", "monitor", "cgi-bin", "driver"})
      QFile::link(QDir(serverBin()).filePath(QLatin1String(dir)),
                  root.filePath(QStringLiteral("bin/") + QLatin1String(dir)));
    // Run as its owner (a backend only its owner may run is started as that user, root included).
    writeFile(root.filePath(QStringLiteral("bin/backend/avelortest")),
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'direct avelortest \"Unknown\" \"Test job folder\"'; exit 0; }\n"
              "folder=${DEVICE_URI#avelortest:}\n"
              "name=$(printf '%s' \"$3\" | tr ' /' '__')\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$folder/.job$1\"; else cat > \"$folder/.job$1\"; fi\n"
              "mv \"$folder/.job$1\" \"$folder/$name-job$1.pdf\"\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString r = m_root.path();
    writeFile(root.filePath(QStringLiteral("cups-files.conf")),
              QStringLiteral("ServerRoot %1\nStateDir %1/state\nServerBin %1/bin\nCacheDir %1/cache\n"
                             "DataDir /usr/share/cups\nRequestRoot %1/spool\nTempDir %1/spool/temp\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "FileDevice No\n")
                  .arg(r)
                  .toUtf8());
    writeFile(root.filePath(QStringLiteral("cupsd.conf")),
              QStringLiteral("Listen %1/cups.sock\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\nOrder Allow,Deny\nAllow all\n</Location>\n"
                             "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n</Limit>\n</Policy>\n")
                  .arg(r)
                  .toUtf8());
    m_socket = root.filePath(QStringLiteral("cups.sock"));
    qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    m_scheduler.start(cupsd(), {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                                QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(m_socket) && clock.elapsed() < 10000 && m_scheduler.state() != QProcess::NotRunning)
      QThread::msleep(20);
    if (!QFile::exists(m_socket)) {
      *why = QStringLiteral("the scheduler did not start: ") + QString::fromLocal8Bit(m_scheduler.readAll());
      return false;
    }
    const QString device = QStringLiteral("avelortest:") + jobFolder();
    if (!run(lpadmin(), {QStringLiteral("-p"), kQueue, QStringLiteral("-v"), device, QStringLiteral("-E")}, why) ||
        !run(lpadmin(), {QStringLiteral("-d"), kQueue}, why))
      return false;
    return true;
  }

  ~PrintServer() {
    if (m_scheduler.state() == QProcess::NotRunning) return;
    m_scheduler.terminate();
    if (!m_scheduler.waitForFinished(5000)) m_scheduler.kill();
    m_scheduler.waitForFinished(2000);
  }

  // Where the queue's jobs arrive.
  QString jobFolder() const { return QDir(m_root.path()).filePath(QStringLiteral("jobs")); }
  // The jobs the scheduler still holds (pending or printing).
  QString pendingJobs() const {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  }

 private:
  static QString cupsd() {
    return QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  }
  static QString lpadmin() { return QStandardPaths::findExecutable(QStringLiteral("lpadmin")); }
  static QString serverBin() { return QStringLiteral("/usr/lib/cups"); }
  static void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    f.close();
    if (permissions) f.setPermissions(permissions);
  }
  static bool run(const QString& program, const QStringList& arguments, QString* why) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    *why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
    return false;
  }

  QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/avelor-cups-XXXXXX")};
  QString m_socket;
  QProcess m_scheduler;
};

}  // namespace testing_env
