// The pictures of the view, window-mode and save buttons, drawn in a given colour.
#pragma once

#include <QColor>
#include <QIcon>

namespace views {

// 0 map (a track with its end points), 1 list (rows), 2 graph (curves).
QIcon viewFace(int view, const QColor& colour);
// 0 normal graph (a curve), 1 window mode (a curve between two frames, outside shaded).
QIcon windowModeFace(int mode, const QColor& colour);
// Save the window selection as a new log (a sheet with a down arrow).
QIcon saveFace(const QColor& colour);

}  // namespace views
