/*
 * Sorts address schemes into those that stay in the program and those that go to the desktop, and
 * reads the list of schemes that go there unasked. Parse admits only schemes that LeavesTheProgram
 * lets out, and Problem words what Parse rejected, so the message and the list follow one rule.
 */
#include "platform/network/SchemeList.h"

#include "platform/literals/StringLiterals.h"

#include <QRegularExpression>

namespace SchemeList {

bool LeavesTheProgram(const QString& scheme) {
    // The schemes the engine shows itself; any other it would hand to the desktop.
    static const QStringList kept = {
        u"http"_s,         u"https"_s,      u"file"_s,       u"data"_s, u"blob"_s,
        u"about"_s,        u"javascript"_s, u"filesystem"_s, u"qrc"_s,  u"chrome"_s,
        u"chrome-error"_s, u"devtools"_s,   u"view-source"_s};
    return !scheme.isEmpty() && !kept.contains(scheme);
}

// The comparison is exact, so `scheme` must be lower case, as the entries from Parse are.
bool GoesWithoutAsking(const QString& scheme, const QStringList& listed) {
    return scheme == u"mailto" || scheme == u"tel" || listed.contains(scheme);
}

QStringList Parse(const QString& value, QStringList* rejected) {
    // A scheme name as an address begins with it: a letter, then letters, digits, "+", "-", ".".
    static const QRegularExpression name(u"^[a-z][a-z0-9+.-]*$"_s);
    QStringList schemes;
    for (const QString& entry : value.split(QRegularExpression(u"[,\\s]+"_s), Qt::SkipEmptyParts)) {
        QString scheme = entry.toLower();
        // The colon goes before the match, since the pattern has none: "SSH:" and "ssh" both
        // become ssh and are listed once, while a rejected entry is returned as typed.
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
        .arg(rejected.join(u", "_s));
}

} // namespace SchemeList
