// What goes to the desktop's browser, and how: only web addresses (http and https). Every
// other scheme (file:, javascript:, a desktop's own handlers) stays with the program, whether a
// page's window request or the user's "Open link in browser" would send it.
#pragma once

#include <QUrl>

namespace DesktopBrowser {

// Whether `url` is one the desktop's browser is given.
bool Takes(const QUrl& url);
// Gives `url` to the desktop's browser when it Takes it; whether it did.
bool Open(const QUrl& url);

} // namespace DesktopBrowser
