// Bringing a window of the program to the front for a request that did not reach it as an
// input event (another start of the program, a click on a desktop notification). Window
// managers refuse the focus to a request that carries an old time; on X11 the request carries
// the launcher's time from the startup-notification id ("..._TIME<n>") or, without one, the
// X server's time now, and the launcher's startup notification is ended. Elsewhere the window
// asks for activation as Qt does.
#pragma once

#include <QByteArray>

class QWindow;

namespace WindowActivation {
// Activates `window` once it is on screen (at once when it already is).
void Activate(QWindow* window, const QByteArray& startupId);
// The time a startup-notification id carries, 0 when it has none.
unsigned long StartupTime(const QByteArray& startupId);

// Each platform's file: activates `window` the window system's own way (on X11 with the
// launcher's time, ending its startup notification); false where there is none, and Qt's
// request for activation is made instead.
bool ActivateOnWindowSystem(QWindow* window, const QByteArray& startupId);
} // namespace WindowActivation
