// The desktop's colour preference, as the desktop portal tells it (its setting "color-scheme"
// of "org.freedesktop.appearance", which GNOME's and Plasma's portals give from their own
// settings). Asked once, without waiting for the answer.
#pragma once

#include <QObject>
#include <functional>

namespace ColorScheme {

enum class Preference { None, Dark, Light };

// Asks the portal on the session bus; `answered` gets its answer on `context`'s thread, or
// nothing when there is no portal or it has no such setting.
void Ask(QObject* context, std::function<void(Preference)> answered);

} // namespace ColorScheme
