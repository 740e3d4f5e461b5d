// The desktop's opener (xdg-open), which hands an address to the application the desktop has
// for it: started directly, with the address as its one argument, never through a shell.
#pragma once

class QUrl;

namespace DesktopOpener {

// Starts the opener on `url` (left to run on its own); whether it started.
bool Open(const QUrl& url);

} // namespace DesktopOpener
