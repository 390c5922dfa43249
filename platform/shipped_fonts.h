// Fonts that travel with the program, for systems whose font database lacks them.
#pragma once

#include <QString>

namespace platform {

// Adds every TrueType and OpenType font of `folder` to the application's fonts; returns how many
// were taken. Windows' offscreen platform (the batch pictures and PDFs) sees no system font at all:
// without these its pages would hold no text. A request for the offscreen theme's "Sans Serif"
// then gets DejaVu Sans, as fontconfig gives it on Linux. Needs a QGuiApplication.
int addShippedFonts(const QString& folder);

}  // namespace platform
