// How long a deployment hidden in the tray stays awake, the optional key "sleep": minutes, a
// whole number or with a fraction ("0.5" is half a minute), 0 for never; none: the default.
// Ten minutes by default: a site the user hides and takes back within a few minutes finds its
// page running as it left it, and ten sites left in the tray through a working day still stop
// costing processor time most of it.
#pragma once

#include <QString>
#include <optional>

namespace SleepSetting {

inline constexpr double DefaultMinutes = 10;
// A week: longer would mean never, which is 0.
inline constexpr double MaximumMinutes = 7 * 24 * 60;

// The minutes before a hidden site sleeps: DefaultMinutes for empty text, 0 for never; nothing,
// with `error` saying why, for text that is not such a number.
std::optional<double> Parse(const QString& text, QString* error = nullptr);

} // namespace SleepSetting
