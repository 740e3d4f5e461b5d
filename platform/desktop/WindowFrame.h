// The frame the window manager puts around a top-level window, as it reports it: on X11 the
// window's _NET_FRAME_EXTENTS in device pixels, which at a scale factor other than 1 do not
// divide into whole logical pixels (Qt's own frame margins are rounded per side, which is a
// pixel or two off at 150 % and 200 %). Elsewhere Qt's margins.
#pragma once

#include <QMarginsF>
#include <optional>

class QWindow;

namespace WindowFrame {
// The frame in logical pixels, fractions kept.
QMarginsF Extents(QWindow* window);

// Each platform's file: the frame as the window system reports it, fractions kept; nothing
// where it reports none (Qt's margins are taken then).
std::optional<QMarginsF> Reported(QWindow* window);
} // namespace WindowFrame
