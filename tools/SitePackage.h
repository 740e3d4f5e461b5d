// A site as a Debian package every user of a machine gets: the site's folder (dat.ini, skin,
// icon, inject/, certificates/) installed root-owned in /usr/lib/corvella-sites/NAME with a link
// to the installed program, a menu entry in /usr/share/applications (with the site's shortcuts
// as its actions) and, at will, an autostart
// entry in /etc/xdg/autostart. Each user who starts it has it as a deployment of their own
// (storage, keyring entries, lock, window class and hand-over are per user and per folder), and
// an upgrade of the corvella package reaches it at its next start. Built with dpkg-deb.
#pragma once

#include "tools/Launcher.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SitePackage {

// Where packaged sites live.
inline constexpr QStringView SitesRoot = u"/usr/lib/corvella-sites";
// The installed program they link to.
inline constexpr QStringView ProgramPath = u"/usr/lib/corvella/corvella";

struct Options {
    QString folder;  // the site's folder, canonical
    QString version; // the package's version
    bool autostart = false;
    QString output;                // the folder the .deb goes to
    QString iconFile;              // PNG, SVG or XPM; empty for the program's own icon
    QList<LauncherAction> actions; // the menu entry's; their icons are packed as iconFile is
    QString maintainer;            // "Name <address>"
    QByteArray launchScript;
};

struct Result {
    QString package; // the .deb's path
    QStringList notes;
    QString error;
};

// The package's name for a site folder: "corvella-site-" and the folder's name in lower-case
// letters, digits and dashes ("site" when none is left).
QString PackageName(const QString& folder);
// Whether `version` is a Debian version a package may have.
bool IsVersion(const QString& version);

// Why the site in `folder` (canonical) is not packaged, empty when it may be: the folder,
// every folder above it and everything the package takes from it must be a folder or a
// regular file that only the packager and the administrator can change (OwnPath, the rule
// "corvella-ini install" holds a deployment to); a symbolic link is refused, whatever it leads
// to.
QString Refusal(const QString& folder);

// Stages the package's files in `stage` and builds the .deb with dpkg-deb; refuses what Refusal
// does, and a title, address or maintainer with a control character (PlainText::IsControl),
// which would be more than text in the package's control file. An action whose address the
// program would not open from outside (OutsideAddress) is left out, with a note.
Result Build(const Options& options, const QString& stage);

} // namespace SitePackage
