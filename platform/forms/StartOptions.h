// How the program's window first shows. Linux launchers pass no show command; the variable
// CORVELLA_SHOW stands in for it: "minimized" (or "minimised"), "maximized" (or "maximised"),
// or "tray", a start in the tray (at login): the window is built and its page loads, and it
// first shows when the tray icon is clicked. Anything else, or nothing, shows it normally.
#pragma once

#include "platform/forms/WindowState.h"

#include <QByteArray>
#include <optional>

namespace StartOptions {
// The state the main window first shows in for a CORVELLA_SHOW value; nothing for the tray.
std::optional<TWindowState> FirstShow(const QByteArray& show);
// The same for this process's environment.
std::optional<TWindowState> FirstShow();
} // namespace StartOptions
