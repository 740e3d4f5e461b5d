// How the program's window first shows. Linux launchers pass no show command; the variable
// CORVELLA_SHOW stands in for it: "minimized" (or "minimised"), "maximized" (or "maximised"),
// or "tray", a start in the tray (at login): the window is built and its page loads, and it
// first shows when the tray icon is clicked. Anything else, or nothing, shows it normally.
#pragma once

#include "platform/forms/WindowState.h"

#include <optional>

namespace StartOptions {
// The state the main window first shows in; nothing for a start in the tray.
std::optional<TWindowState> FirstShow();
} // namespace StartOptions
