// File copy, move and delete that either finish or leave every file as it was, with the reason on failure.
#pragma once

#include <QString>

class QSaveFile;

namespace files {

// Finishes a file whose bytes went out (`writtenOk`, else `systemError` is the failed write's
// error code): flushes and commits it, or cancels it with the reason. The device's buffer goes
// out before the commit, so a full disk cancels the file. A file of no bytes is cancelled too:
// nothing the program writes is empty.
bool commitWhole(QSaveFile& file, bool writtenOk, int systemError, QString* reason);

// True when both paths exist and name the very same file (also through a letter-case
// difference on a file system that ignores case, or a link).
bool sameFile(const QString& a, const QString& b);

// True when both files exist and hold the same bytes.
bool sameContent(const QString& a, const QString& b);

// Writes a complete copy of `source` at `target`, replacing it only once the copy is whole.
bool copyReplacing(const QString& source, const QString& target, QString* reason);

// Gives `source` the name `target` (replacing it when `replace`), in one step of the file system.
bool moveFile(const QString& source, const QString& target, bool replace, QString* reason);

// Gives `source` the name `target` in two steps, through a temporary name beside it: the way to
// change only the letter case of a name where the file system ignores case. On failure the file
// keeps (or gets back) its old name.
bool renameThroughTemporary(const QString& source, const QString& target, QString* reason);

// Deletes the file; a file that is not there counts as deleted.
bool removeFile(const QString& path, QString* reason);

}  // namespace files
