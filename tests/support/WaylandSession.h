// A Wayland session for a test: GNOME's compositor (mutter), headless, on a session bus of its
// own, with the XWayland server it starts. Ended with this object.
#pragma once

#include "support/SessionBus.h"

#include <QProcess>
#include <QTemporaryDir>

class WaylandSession {
  public:
    WaylandSession();
    ~WaylandSession();
    bool Ready() const { return !display_.isEmpty(); }
    const SessionBus& Bus() const { return bus_; }
    // XWayland's display, and what an X or Wayland client needs in its environment to reach
    // this session (XAUTHORITY, WAYLAND_DISPLAY as a full path, XDG_SESSION_TYPE, the bus).
    QString Display() const { return display_; }
    QHash<QString, QString> Environment() const;
    QString Log() const { return log_; }

  private:
    SessionBus bus_;
    QTemporaryDir runtime_;
    QProcess compositor_;
    QString display_, authority_, log_;
};
