// Making a deployment folder an application of the user's desktop: a desktop entry in
// ~/.local/share/applications named after the deployment, with the site's shortcuts as its
// actions ("--open ADDRESS"), its icons in the user's hicolor theme, and at will an entry in
// ~/.config/autostart that starts it in the tray at login. Uninstalling removes exactly those
// files, then each folder one of them was in once it is left empty, and going up from there each
// folder left empty up to the data or config home that holds the file, that home, and its parents
// inside the home folder (all of which install makes in a new user's home). An empty folder that
// held none of the files stays: another size's icon folder, an autostart folder without the
// deployment's entry, whoever made them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// A shortcut of the site in the launcher's menu: a desktop action that starts the deployment
// at `address` (or shows it in the running one). Its id in the entry is the program's own
// ("shortcut1", ...), never the site's text.
struct LauncherAction {
    QString name;
    QUrl address;
    QString iconFile; // PNG, SVG or XPM; empty: none (the desktop shows the launcher's)
};

struct LauncherPlan {
    QString folder;    // the deployment, canonical
    QString appName;   // "corvella-<id>": entry file name, icon name, StartupWMClass
    QString name;      // the caption from its dat.ini
    QString comment;   // the page's address
    QString entry;     // where the menu entry goes
    QString autostart; // where the autostart entry goes
    QString iconsRoot; // the user's hicolor theme folder
    QString dataHome, configHome;
    QList<LauncherAction> actions; // the menu entry's, in order
    // The schemes whose links the user let the deployment's site handle (mailto, web+...):
    // the entry is the desktop's program for them ("x-scheme-handler/<scheme>"), and the
    // launcher hands it the link ("--open-link %u").
    QStringList schemes;
};

// Where everything goes for the deployment in `canonicalFolder`, under the user's XDG data and
// config homes.
LauncherPlan PlanLauncher(const QString& canonicalFolder, const QString& dataHome,
                          const QString& configHome);

// Where the files of the deployment named `appName` go, whatever its folder (for removing
// what is left of one whose folder is gone).
LauncherPlan PlanLauncherNamed(const QString& appName, const QString& dataHome,
                               const QString& configHome);
// A desktop entry's value of `key` ("Path"), its escapes undone; empty when it has none.
QString EntryValue(const QByteArray& entry, const QString& key);

// A program path as one argument of a desktop entry's Exec key: in double quotes, with the
// characters launchers treat specially escaped, and the backslashes of the key's string value
// doubled.
QString ExecArgument(const QString& path);
// Text as a desktop entry's string value: control characters become spaces, and backslashes
// and line ends are escaped.
QString EntryString(const QString& text);
// The arguments of an Exec value (its string escapes undone, as EntryValue gives it), its
// quoting and "%%" undone; a field code ("%u") is an argument of its own as written.
QStringList ExecArguments(const QString& exec);
// The actions of the menu entry InstallLauncher wrote for `plan` (its file plan.entry), each
// with the largest of its icons in plan.iconsRoot; none when there is no entry.
QList<LauncherAction> InstalledActions(const LauncherPlan& plan);

// The desktop entry's text. `inTray`: the autostart entry, which starts the program in the
// tray (CORVELLA_SHOW=tray) instead of showing its window.
QByteArray DesktopEntry(const LauncherPlan& plan, bool inTray);

// Writes the entries and the icons: `iconFile` (PNG, SVG or XPM), or else the program's own
// icon in every size it has, and those of plan.actions. Returns the files written, or an
// error.
struct LauncherResult {
    QStringList written;
    QString error;
};
LauncherResult InstallLauncher(const LauncherPlan& plan, const QString& iconFile, bool autostart);
// Removes what InstallLauncher wrote for the deployment, and the folders left empty above those
// files (see the top); returns the files removed.
QStringList UninstallLauncher(const LauncherPlan& plan);

// The text of the menu entry `entry` as the program for the links of `schemes`: its first
// group's MimeType (x-scheme-handler/<scheme>; for each) and its Exec ending in "--open-link
// %u", or, with no schemes, neither; the rest of the entry as it was.
QByteArray EntryForLinks(const QByteArray& entry, const QStringList& schemes);
// Makes the installed menu entry `entryPath` the program for the links of `schemes`, as
// EntryForLinks writes it, and writes nothing else. Not installed: false and no `error`.
bool InstalledEntryForLinks(const QString& entryPath, const QStringList& schemes, QString* error);
// The desktop's default programs (a mimeapps.list's text) without the entry named
// `desktopId` ("corvella-<id>.desktop") as the program of any scheme's links; `schemes` gets
// the schemes it was taken from.
QByteArray DefaultsWithout(const QByteArray& mimeApps, const QString& desktopId,
                           QStringList* schemes);
// Takes the deployment named `appName` out of the user's default programs for links
// (<configHome>/mimeapps.list, where "xdg-mime default" wrote it); returns the schemes it was
// the default of, or an error.
QStringList RemoveLinkDefaults(const QString& configHome, const QString& appName, QString* error);
