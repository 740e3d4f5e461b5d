/*
 * Turns text into minutes, or into a message that quotes the text untrimmed.
 */
#include "settings/SleepSetting.h"

#include <algorithm>
#include <cmath>

std::optional<double> SleepSetting::Parse(const QString& text, QString* error) {
    const QString value = text.trimmed();
    bool ok = false;
    const double minutes = value.toDouble(&ok);
    // toDouble takes "inf", "nan" and exponents; a number of minutes is digits and a point.
    const bool plain =
        std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit() || c == u'.'; });
    if (value.isEmpty() || !ok || !plain || !std::isfinite(minutes) || minutes > MaximumMinutes) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a number of minutes from 0 (never) to %2 "
                                    "(write 0.5 for half a minute)")
                         .arg(text)
                         .arg(MaximumMinutes);
        return std::nullopt;
    }
    return minutes;
}
