// The deployment's starting zoom, the optional key "zoom": a percentage from 25 to 500,
// written "150" or "150%".
#pragma once

#include <QString>
#include <optional>

namespace ZoomSetting {

inline constexpr int Minimum = 25;
inline constexpr int Maximum = 500;

// The zoom factor (1.5 for "150"); nothing for empty text, and nothing with `error` saying why
// for text that is not such a percentage.
std::optional<double> Parse(const QString& text, QString* error = nullptr);

} // namespace ZoomSetting
