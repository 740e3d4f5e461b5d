/*
 * Judges the "session" value; both functions trim and lower-case it alike, so " KEEP " is accepted
 * by Problem and kept by Keeps.
 */
#include "settings/SessionSetting.h"

namespace SessionSetting {

QString Problem(const QString& value) {
    const QString word = value.trimmed().toLower();
    if (word.isEmpty() || word == u"keep" || word == u"end")
        return {};
    return QStringLiteral("\"%1\" is neither keep (sign-ins outlast the run) nor end").arg(value);
}

bool Keeps(const QString& value) {
    return value.trimmed().toLower() == u"keep";
}

} // namespace SessionSetting
