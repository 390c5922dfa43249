/*
 * Compares, copies, moves and deletes files by path. The operations that change the disk return
 * false on failure and put the cause in the caller's reason string when one is given. A copy goes
 * through QSaveFile, so the target keeps its old content until the commit, while a move is a
 * single rename that uses the same-file test to decide whether an existing target stands in the
 * way.
 */
#include "export/safe_file_ops.h"

#include "core/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace exporting {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Goes through UTF-16, so names outside the local 8-bit code page survive.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

QString systemReason(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

}  // namespace

bool sameFile(const QString& a, const QString& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(fsPath(a), fsPath(b), ec);
  // A failed lookup counts as "not the same file" instead of throwing.
  return !ec && same;
}

bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  // Equal sizes let the loop read both files in step, chunk against chunk.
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
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    // An empty chunk alone does not prove a failure, so the device's error state decides.
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      if (reason) *reason = in.errorString();
      out.cancelWriting();
      return false;
    }
    // Cleared first so that the code read after a failed write is not left over from an earlier
    // call.
    core::clearSystemError();
    if (out.write(chunk) != chunk.size()) {
      if (reason) *reason = core::writeFailureReason(out, core::lastSystemError());
      out.cancelWriting();
      return false;
    }
  }
  // The device's buffer goes out before the commit, so a full disk cancels the copy.
  core::clearSystemError();
  if (!out.flush()) {
    if (reason) *reason = core::writeFailureReason(out, core::lastSystemError());
    out.cancelWriting();
    return false;
  }
  core::clearSystemError();
  if (!out.commit()) {
    if (reason) *reason = core::writeFailureReason(out, core::lastSystemError());
    return false;
  }
  return true;
}

bool moveFile(const QString& source, const QString& target, bool replace, QString* reason) {
  if (!QFileInfo::exists(source)) {
    if (reason) *reason = QStringLiteral("No such file or directory");
    return false;
  }
  // A target that is the source itself, as when only letter case changes on a case-insensitive
  // disk, does not block the move.
  if (!replace && QFileInfo::exists(target) && !sameFile(source, target)) {
    if (reason) *reason = QStringLiteral("File exists");
    return false;
  }
  // One rename call replaces the target atomically, so neither log is ever missing.
  std::error_code ec;
  std::filesystem::rename(fsPath(source), fsPath(target), ec);
  if (ec) {
    if (reason) *reason = systemReason(ec);
    return false;
  }
  return true;
}

bool removeFile(const QString& path, QString* reason) {
  QFile f(path);
  // A file already gone counts as removed.
  if (!f.exists()) return true;
  if (!f.remove()) {
    if (reason) *reason = f.errorString();
    return false;
  }
  return true;
}

}  // namespace exporting
