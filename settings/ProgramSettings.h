// The program's own keys of dat.ini, beyond those of the window's design: read once, where the
// program starts, into one value that is handed to the engine's switches, the browser and the
// window. Each value as the settings file holds it (decoded text, or absent); what it means is
// for its user to parse (ProxySetting, SiteRule, ZoomSetting, SleepSetting).
#pragma once

#include <QString>

struct ProgramSettings {
    QString proxy;             // "proxy": the pages' proxy
    QString sites;             // "sites": the hosts that are the deployment's own
    QString zoom;              // "zoom": the starting zoom
    bool counter = false;      // "counter" = 1: the site's unread count on the icon
    bool keepSessions = false; // "session" = keep: session cookies outlast the run
    QString negotiate;         // "negotiate": the hosts that may ask for the domain sign-in
    QString agent;             // "agent": the user agent the pages are told
    bool passwords = true;     // "passwords" = 0: no password is kept or filled
    QString colors;            // "colors": dark, light, or the desktop's preference
    QString sleep;             // "sleep": the minutes a hidden site keeps running
    // "u", the address the window shows first: the design's key, which the window's creation
    // handler reads for itself; the browser needs it before, to give the main page its host's
    // zoom before the page is in its view.
    QString firstAddress;
    QString folder; // the deployment's folder, the settings file's

    // The values in the settings file `path` (SettingsFilePath()).
    static ProgramSettings Read(const QString& path);
};
