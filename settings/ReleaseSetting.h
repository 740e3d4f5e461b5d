// How long a deployment asleep in the tray keeps its renderer, the optional key "release":
// minutes after it fell asleep ("sleep"), written as that key is (a fraction allowed), 0 for
// never; none: the default. Only a site that neither counts its messages nor may notify gives
// its renderer back so, and not while it holds what loading the page again would lose.
// Thirty minutes by default: a site left asleep that long (forty minutes out of sight with the
// default sleep) is not one the user takes back from minute to minute, and the price of giving
// it back is one load of the page when it is shown again (about a fifth of a second for a page
// of the machine's own), against the memory of its renderer for the rest of the day.
#pragma once

#include <QString>
#include <optional>

namespace ReleaseSetting {

inline constexpr double DefaultMinutes = 30;

// The minutes asleep before the renderer goes: DefaultMinutes for empty text, 0 for never;
// nothing, with `error` saying why, for text that is not such a number.
std::optional<double> Parse(const QString& text, QString* error = nullptr);

} // namespace ReleaseSetting
