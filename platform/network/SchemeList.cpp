#include "platform/network/SchemeList.h"

#include <QRegularExpression>

namespace SchemeList {

bool LeavesTheProgram(const QString& scheme) {
    // The schemes the engine shows itself; any other it would hand to the desktop.
    static const QStringList kept = {
        u"http"_qs,         u"https"_qs,      u"file"_qs,       u"data"_qs, u"blob"_qs,
        u"about"_qs,        u"javascript"_qs, u"filesystem"_qs, u"qrc"_qs,  u"chrome"_qs,
        u"chrome-error"_qs, u"devtools"_qs,   u"view-source"_qs};
    return !scheme.isEmpty() && !kept.contains(scheme);
}

bool GoesWithoutAsking(const QString& scheme, const QStringList& listed) {
    return scheme == u"mailto" || scheme == u"tel" || listed.contains(scheme);
}

QStringList Parse(const QString& value, QStringList* rejected) {
    // A scheme name as an address begins with it: a letter, then letters, digits, "+", "-", ".".
    static const QRegularExpression name(u"^[a-z][a-z0-9+.-]*$"_qs);
    QStringList schemes;
    for (const QString& entry :
         value.split(QRegularExpression(u"[,\\s]+"_qs), Qt::SkipEmptyParts)) {
        QString scheme = entry.toLower();
        if (scheme.endsWith(u':'))
            scheme.chop(1);
        if (!name.match(scheme).hasMatch() || !LeavesTheProgram(scheme)) {
            if (rejected)
                *rejected << entry;
            continue;
        }
        if (!schemes.contains(scheme))
            schemes << scheme;
    }
    return schemes;
}

QString Problem(const QString& value) {
    QStringList rejected;
    Parse(value, &rejected);
    if (rejected.isEmpty())
        return {};
    return QStringLiteral("not schemes that leave the program: %1 (write names such as ssh or "
                          "vnc, separated by commas)")
        .arg(rejected.join(u", "_qs));
}

} // namespace SchemeList
