// The six faces of the playback buttons (stop, pause, play; released and engaged), painted in code.
#pragma once

#include "views/playback.h"

#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <array>

class QAbstractButton;
class QPainter;

namespace views {

// Draws one face filling the rectangle: a rounded key, raised when released and pressed in,
// lit in the symbol's colour, when engaged.
void drawPlaybackFace(QPainter& painter, const QRectF& rect, PlaybackButton button, bool engaged);
// The face as a pixmap of the given logical side at a device pixel ratio.
QPixmap playbackFacePixmap(PlaybackButton button, bool engaged, int side, qreal devicePixelRatio);
// The face as an icon with 1x and 2x renderings.
QIcon playbackFaceIcon(PlaybackButton button, bool engaged, int side);
// Name of the face's picture: "BotoStop", "BotoPause", "BotoPlay", with "E" appended when engaged.
QString playbackFaceName(PlaybackButton button, bool engaged);

// Gives the three `EstatSys` buttons the faces of a state; each button's "face" property
// names the picture it shows.
void showPlaybackFaces(const std::array<QAbstractButton*, 3>& buttons, PlaybackState state);

}  // namespace views
