/*
 * Turns a percentage text into a zoom factor, telling empty text from wrong text by whether
 * `error` is written.
 */
#include "settings/ZoomSetting.h"

std::optional<double> ZoomSetting::Parse(const QString& text, QString* error) {
    QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // One sign is dropped at most, so "150%%" still fails in toInt().
    if (value.endsWith(u'%'))
        value.chop(1);
    bool ok = false;
    const int percent = value.toInt(&ok, 10);
    if (!ok || percent < Minimum || percent > Maximum) {
        if (error)
            *error =
                QStringLiteral("\"%1\" is not a zoom from %2 to %3 percent (write 150 for 150%)")
                    .arg(text)
                    .arg(Minimum)
                    .arg(Maximum);
        return std::nullopt;
    }
    return percent / 100.0;
}
