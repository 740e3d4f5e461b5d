#include "settings/ReleaseSetting.h"

#include "settings/SleepSetting.h"

std::optional<double> ReleaseSetting::Parse(const QString& text, QString* error) {
    // The same minutes as the sleep's, with a default of its own.
    if (text.trimmed().isEmpty())
        return DefaultMinutes;
    return SleepSetting::Parse(text, error);
}
