// The program's own settings, beyond the window's design: read once, where the program starts,
// from the deployment's dat.ini and the organisation's policies (EffectiveSettings.h), into
// typed values that are handed to the engine's switches, the browser and the window.
#pragma once

#include "platform/network/CertificateRule.h"
#include "platform/network/ProxySetting.h"
#include "settings/PermissionPolicy.h"

#include <QList>
#include <QString>
#include <QStringList>

struct EffectiveSetting;

// Each member but `folder` is filled by one key's row of the table (SettingKeys.cpp), which
// holds its default: a ProgramSettings made with no settings holds every row's default.
struct ProgramSettings {
    enum class Colors { Desktop, Dark, Light };

    // Every member holds its key's default.
    ProgramSettings();

    ProxySetting proxy;      // "proxy": the pages' proxy
    QStringList sites;       // "sites": the hosts that are the deployment's own
    double zoom{};           // "zoom": the starting zoom, as a factor
    bool counter{};          // "counter" = 1: the site's unread count on the icon
    bool keepSessions{};     // "session" = keep: session cookies outlast the run
    QStringList negotiate;   // "negotiate": the hosts that may ask for the domain sign-in
    QString agent;           // "agent": the user agent the pages are told
    bool passwords{};        // "passwords" = 0: no password is kept or filled
    Colors colors{};         // "colors"
    QStringList schemes;     // "schemes": the schemes that go to the desktop unasked
    double sleepMinutes{};   // "sleep": the minutes a hidden site keeps running; 0 never
    double releaseMinutes{}; // "release": the minutes asleep it keeps its renderer; 0 always
    // The organisation's own.
    QString authorities;    // "authorities": a folder of authorities every deployment trusts
    bool trustEverywhere{}; // "trust" = everywhere
    bool downloads{};       // "downloads" = 0: no download
    bool printing{};        // "printing" = 0: no printing
    QStringList addresses;  // "addresses": the hosts the window may show (none: all)
    // What sites may ask for (PermissionPolicy): the word for the deployment's own sites.
    PermissionAnswer notifications{};    // "notifications"
    PermissionAnswer camera{};           // "camera"
    PermissionAnswer microphone{};       // "microphone"
    PermissionAnswer cameraMicrophone{}; // "camera+microphone"
    PermissionAnswer screen{};           // "screen"
    PermissionAnswer clipboard{};        // "clipboard"
    PermissionAnswer location{};         // "location"
    bool otherSitesAsk{};                // "othersites" = ask: other sites may ask
    // "certificate": the client certificate the deployment's own sites get when several fit.
    QList<CertificateRule> certificateRules;
    // "u", the address the window shows first: the design's key, which the window's creation
    // handler reads for itself; the browser needs it before, to give the main page its host's
    // zoom before the page is in its view.
    QString firstAddress;
    QString folder;      // the deployment's folder, the settings file's
    QStringList managed; // the keys the organisation manages, in the table's order

    // The values that hold for the deployment whose settings file is `path`
    // (SettingsFilePath()), under the organisation's policies in `policyRoot`; what is left
    // out, and why, is logged.
    static ProgramSettings Read(const QString& path, const QString& policyRoot);
    // The typed values of resolved settings: each one's parsed value in its key's member.
    static ProgramSettings From(const QList<EffectiveSetting>& settings, const QString& folder);
};
