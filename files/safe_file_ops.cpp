/*
 * Compares, copies, renames and deletes files. The operations that change something return false
 * on failure and fill in `reason` when it is not null. A copy goes through a QSaveFile, so its
 * target changes only at the commit, and commitWhole() makes that last step. A move is a direct
 * rename, with a detour through a temporary name when two different spellings mean the same file.
 */
#include "files/safe_file_ops.h"

#include "core/catalog.h"
#include "core/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace files {

namespace {

// Copying and comparing hold one chunk of each file at a time, so a big log is never in memory
// whole.
constexpr qint64 kChunk = 1 << 20;

// The path goes over as UTF-16, without a detour through the local 8-bit encoding that could lose
// characters.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

QString systemReason(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

QString emptyResultReason() {
  return core::translated({"no se ha escrito nada", "no s'ha escrit res", "nothing was written", "rien n'a été écrit"});
}

}  // namespace

bool commitWhole(QSaveFile& file, bool writtenOk, int systemError, QString* reason) {
  if (writtenOk) {
    // The code is cleared before the call and read right after it failed, so the reason does not
    // come from an older error.
    core::clearSystemError();
    if (!file.flush()) {
      writtenOk = false;
      systemError = core::lastSystemError();
    }
  }
  if (!writtenOk) {
    if (reason) *reason = core::writeFailureReason(file, systemError);
    file.cancelWriting();
    return false;
  }
  // Every document the program writes has a header at least: an empty one is a writer's fault,
  // and committing it would replace a good file with nothing.
  if (file.pos() == 0) {
    if (reason) *reason = emptyResultReason();
    file.cancelWriting();
    return false;
  }
  core::clearSystemError();
  if (!file.commit()) {
    if (reason) *reason = core::writeFailureReason(file, core::lastSystemError());
    return false;
  }
  return true;
}

bool sameFile(const QString& a, const QString& b) {
  std::error_code ec;
  // With `ec` given, a failed comparison is reported there instead of thrown, and it counts as
  // "not the same file".
  const bool same = std::filesystem::equivalent(fsPath(a), fsPath(b), ec);
  return !ec && same;
}

bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  // Different sizes settle it without reading; equal ones are then read in step, chunk by chunk.
  if (fa.size() != fb.size()) return false;
  while (!fa.atEnd()) {
    if (fa.read(kChunk) != fb.read(kChunk)) return false;
  }
  return fb.atEnd();
}

bool copyReplacing(const QString& source, const QString& target, QString* reason) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    if (reason) *reason = in.errorString();
    return false;
  }
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    if (reason) *reason = out.errorString();
    return false;
  }
  bool written = true;
  int systemError = 0;
  while (written && !in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    // An empty chunk alone is no failure, the device's error decides. Cancelling here keeps a
    // partial copy from replacing the target.
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      if (reason) *reason = in.errorString();
      out.cancelWriting();
      return false;
    }
    core::clearSystemError();
    // A short write counts as a failure too: it ends the loop, and commitWhole() cancels the file.
    if (out.write(chunk) != chunk.size()) {
      written = false;
      systemError = core::lastSystemError();
    }
  }
  // An empty source never enters the loop, and commitWhole() refuses the result, so the target
  // stays as it was.
  return commitWhole(out, written, systemError, reason);
}

bool moveFile(const QString& source, const QString& target, bool replace, QString* reason) {
  if (!QFileInfo::exists(source)) {
    if (reason) *reason = QStringLiteral("No such file or directory");
    return false;
  }
  // The same file under another spelling is no conflict: "Log.txt" to "log.txt" has to pass
  // without `replace` where case is ignored.
  if (!replace && QFileInfo::exists(target) && !sameFile(source, target)) {
    if (reason) *reason = QStringLiteral("File exists");
    return false;
  }
  // A name that differs only in letter case names the file itself where case is ignored: one rename
  // call would leave the old name, so it goes through a temporary name.
  if (source != target && sameFile(source, target)) return renameThroughTemporary(source, target, reason);
  // One rename call replaces the target atomically, so neither log is ever missing.
  std::error_code ec;
  // Two equal paths come here as well; renaming a file to itself changes nothing.
  std::filesystem::rename(fsPath(source), fsPath(target), ec);
  if (ec) {
    if (reason) *reason = systemReason(ec);
    return false;
  }
  return true;
}

bool renameThroughTemporary(const QString& source, const QString& target, QString* reason) {
  const QFileInfo info(source);
  QString temporary;
  // The empty name only starts the loop. For "a.txt" it tries ".a.txt.renaming-0", then
  // ".a.txt.renaming-1", until a name is free.
  for (int n = 0; temporary.isEmpty() || QFileInfo::exists(temporary); ++n)
    temporary = info.dir().filePath(QStringLiteral(".%1.renaming-%2").arg(info.fileName()).arg(n));
  std::error_code ec;
  std::filesystem::rename(fsPath(source), fsPath(temporary), ec);
  if (ec) {
    if (reason) *reason = systemReason(ec);
    return false;
  }
  std::filesystem::rename(fsPath(temporary), fsPath(target), ec);
  if (!ec) return true;
  if (reason) *reason = systemReason(ec);
  // The way back has its own code: the reason already holds the first failure, and the result is
  // false even when the old name is restored.
  std::error_code back;
  std::filesystem::rename(fsPath(temporary), fsPath(source), back);
  // Should even the way back fail, the user learns where the log is.
  if (back && reason)
    *reason += QStringLiteral("; ") + core::translated({"el archivo se llama ahora %1", "el fitxer es diu ara %1",
                                                        "the file is now %1", "le fichier s'appelle maintenant %1"})
                                          .arg(QDir::toNativeSeparators(temporary));
  return false;
}

bool removeFile(const QString& path, QString* reason) {
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.remove()) {
    if (reason) *reason = f.errorString();
    return false;
  }
  return true;
}

}  // namespace files
