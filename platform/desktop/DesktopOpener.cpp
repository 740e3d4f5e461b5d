#include "platform/desktop/DesktopOpener.h"

#include "platform/desktop/DesktopLog.h"
#include "platform/start/StringLiterals.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace DesktopOpener {

bool Open(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty()) {
        qCWarning(lcDesktop).noquote()
            << u"no xdg-open to hand %1 to the desktop's application"_s.arg(url.scheme());
        return false;
    }
    // An address begins with its scheme, a letter: the opener cannot take it for an option.
    return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
}

} // namespace DesktopOpener
