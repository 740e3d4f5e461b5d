/*
 * Hands web addresses to the desktop; Open runs the check of Takes first, so callers need not.
 */
#include "platform/browser/page/DesktopOpener.h"

#include <QDesktopServices>

namespace DesktopOpener {

bool Takes(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

bool Open(const QUrl& url) {
    return Takes(url) && QDesktopServices::openUrl(url);
}

} // namespace DesktopOpener
