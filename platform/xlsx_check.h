// Reads a written workbook back: a part cut short (a temporary file that hit a full disk, which the
// workbook library does not notice) is found before the workbook is called done.
#pragma once

#include <QString>

namespace platform {

// True when every XML part of the .xlsx package at `path` ends with the closing tag of its root
// element; false with *reason (naming the part) when a part is cut, or the package cannot be read.
bool workbookPartsWhole(const QString& path, QString* reason);

}  // namespace platform
