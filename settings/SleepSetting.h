// How long a deployment hidden in the tray stays awake, the optional key "sleep": minutes, a
// whole number or with a fraction ("0.5" is half a minute), 0 for never. Its default is its
// row's (SettingKeys.cpp).
#pragma once

#include <QString>
#include <optional>

namespace SleepSetting {

// A week: longer would mean never, which is 0.
inline constexpr double MaximumMinutes = 7 * 24 * 60;

// The minutes before a hidden site sleeps, 0 for never; nothing, with `error` saying why, for
// text that is not such a number (empty text is none).
std::optional<double> Parse(const QString& text, QString* error = nullptr);

} // namespace SleepSetting
