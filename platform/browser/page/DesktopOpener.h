// Opens an address on the desktop, in the desktop's web browser (QDesktopServices), out of the
// program: only web addresses (http and https) go. Every other scheme (file:, javascript:, a
// desktop's own handlers) stays with the program, whether a page's window request, the
// organisation's list of addresses or the user's "Open link in browser" would send it.
#pragma once

#include <QUrl>

namespace DesktopOpener {

// Whether `url` is one the desktop's browser is given.
bool Takes(const QUrl& url);
// Gives `url` to the desktop's browser when it Takes it; whether it did.
bool Open(const QUrl& url);

} // namespace DesktopOpener
