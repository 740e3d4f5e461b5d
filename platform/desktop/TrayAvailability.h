// Whether the desktop has a notification area an icon can go to.
#pragma once

namespace TrayAvailability {
// True when a tray embeds icons (XEmbed: the tray selection of the screen has an owner), or
// else when Qt finds one of any kind (a StatusNotifierItem host, asked over the session bus).
// The first answer costs one request to the X server; the second a bus round trip.
bool Available();

// Each platform's file: whether a tray that embeds icons runs (on X11, XEmbed); false where
// the window system has none.
bool EmbeddingTrayRuns();
} // namespace TrayAvailability
