/*
 * Builds one record per deployment out of traces scattered over the user's data, configuration and
 * cache homes and the packaged sites, and clears away what a vanished deployment left.
 * ListDeployments first merges the traces by name in a sorted map, so that any single trace is
 * enough for a record, then examines each folder for settings, program and versions and tries its
 * lock. The order of the sources matters, since they decide whose folder or launcher is kept.
 * ForgetDeployment takes that listing anew and acts only on a record that is neither running nor
 * has its folder still there.
 */
#include "tools/Deployments.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentName.h"
#include "platform/start/LinkHandler.h"
#include "settings/DeploymentStorage.h"
#include "settings/SettingsFile.h"
#include "tools/Launcher.h"
#include "tools/SiteFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>

namespace {

// The suffix is cut off before the name is checked: "corvella-mail-0a1b2c3d.desktop" gives
// "corvella-mail-0a1b2c3d", while "corvella-notes.desktop" fits the wildcard but is dropped for
// want of the eight hex digits. Folders are listed with an empty suffix, which cuts nothing.
QStringList Names(const QString& folder, QDir::Filters filters, const QString& suffix) {
    QStringList names;
    for (const QString& entry :
         QDir(folder).entryList({u"corvella-*"_s + suffix}, filters, QDir::Name)) {
        const QString name = entry.chopped(suffix.size());
        if (IsDeploymentName(name))
            names << name;
    }
    return names;
}

// An entry that cannot be opened and one without a Path line both give an empty string, which
// callers take as "folder unknown".
QString EntryFolder(const QString& entryPath) {
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return QString();
    return EntryValue(entry.read(65536), u"Path"_s);
}

bool Running(const QString& runtime, const QString& appName) {
    if (runtime.isEmpty())
        return false;
    const QString path = runtime + u'/' + appName + u".lock"_s;
    if (!QFileInfo::exists(path))
        return false;
    // Held by a program that runs; a killed one's is stale and taken here for a moment.
    QLockFile lock(path);
    // Zero turns off expiry by age, so a program that has held its lock for days still counts as
    // running; a lock whose process has died can still be taken over.
    lock.setStaleLockTime(0);
    // Does not wait. Only a lock held by someone else means running; another failure, such as a
    // missing permission, gives false.
    if (!lock.tryLock(0))
        return lock.error() == QLockFile::LockFailedError;
    lock.unlock();
    return false;
}

// The version a program folder's "corvella-version" file names.
QString ProgramVersion(const QString& programFolder) {
    QFile file(programFolder + u"/corvella-version"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(64)).trimmed();
}

// The engine's version, as the name of the library the program loads tells it: the folder's
// own (a folder that carries its Qt), else the system's.
QString EngineVersion(const QString& programFolder) {
    const QString library = u"libQt6WebEngineCore.so.6"_s;
    for (const QString& folder :
         {programFolder + u"/lib"_s, QLibraryInfo::path(QLibraryInfo::LibrariesPath)}) {
        // The first folder that has the library decides, even if its version cannot be told. The
        // link is resolved to the real file: "libQt6WebEngineCore.so.6.8.1" loses the library's
        // name and the dot after it, leaving "8.1", and "6." is put back in front.
        const QFileInfo link(folder + u'/' + library);
        if (!link.exists())
            continue;
        const QString name = QFileInfo(link.canonicalFilePath()).fileName();
        return name.startsWith(library + u'.') ? u"6."_s + name.mid(library.size() + 1) : QString();
    }
    return {};
}

} // namespace

bool IsDeploymentName(const QString& name) {
    // The middle part may itself contain hyphens. No slash, dot or star gets through, which
    // matters because ForgetDeployment builds paths and a wildcard for icon files from the name.
    static const QRegularExpression pattern(u"^corvella-[a-z0-9-]{1,24}-[0-9a-f]{8}$"_s);
    return pattern.match(name).hasMatch();
}

QList<DeploymentTrace> ListDeployments(const DeploymentPlaces& places) {
    QMap<QString, DeploymentTrace> found;
    // Makes the record on first sight of a name and returns the same one afterwards, so each
    // source below adds to what earlier ones found.
    const auto trace = [&found](const QString& name) -> DeploymentTrace& {
        DeploymentTrace& t = found[name];
        t.appName = name;
        return t;
    };
    const QString entries = places.dataHome + u"/applications"_s;
    for (const QString& name : Names(entries, QDir::Files, u".desktop"_s)) {
        DeploymentTrace& t = trace(name);
        t.launcher = entries + u'/' + name + u".desktop"_s;
        t.folder = EntryFolder(t.launcher);
    }
    const QString autostarts = places.configHome + u"/autostart"_s;
    for (const QString& name : Names(autostarts, QDir::Files, u".desktop"_s)) {
        DeploymentTrace& t = trace(name);
        t.autostart = autostarts + u'/' + name + u".desktop"_s;
        // The menu entry's folder has precedence; the autostart entry only fills a gap.
        if (t.folder.isEmpty())
            t.folder = EntryFolder(t.autostart);
    }
    const QString organization = u'/' + Deployment::Organization();
    for (const QString& name : Names(places.dataHome + organization, QDir::Dirs, QString())) {
        DeploymentTrace& t = trace(name);
        t.data = Deployment::DataFolderOf(name, places.dataHome);
        for (const LinkHandler& handler : Deployment::HandledLinks(name, places.dataHome))
            t.schemes << handler.scheme;
        // The folder recorded with the storage overrules the one from the entries, but an empty
        // record must not wipe it out.
        if (const QString recorded = Deployment::RecordedFolder(name, places.dataHome);
            !recorded.isEmpty())
            t.folder = recorded;
    }
    for (const QString& name : Names(places.cacheHome + organization, QDir::Dirs, QString())) {
        DeploymentTrace& t = trace(name);
        t.cache = Deployment::DataFolderOf(name, places.cacheHome);
    }
    for (const QString& name :
         QDir(places.packagedSites).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The deployment's name is derived from the resolved path, so links have to be followed
        // first or the record would not join the user's own traces of the same site. A dangling
        // link resolves to nothing and is skipped.
        const QString folder = QFileInfo(places.packagedSites + u'/' + name).canonicalFilePath();
        if (folder.isEmpty())
            continue;
        DeploymentTrace& t = trace(Deployment::AppName(Deployment::Id(folder)));
        t.folder = folder;
        t.packaged = true;
        const QString file = t.appName + u".desktop"_s;
        // An entry of the user's own, found above, is kept in preference to the system's.
        if (t.launcher.isEmpty() && QFileInfo::exists(places.systemApplications + u'/' + file))
            t.launcher = places.systemApplications + u'/' + file;
        if (t.autostart.isEmpty() && QFileInfo::exists(places.systemAutostart + u'/' + file))
            t.autostart = places.systemAutostart + u'/' + file;
    }
    QList<DeploymentTrace> list;
    for (DeploymentTrace& t : found) {
        t.running = Running(places.runtime, t.appName);
        if (!t.folder.isEmpty()) {
            // Stays false when no folder is known, so "gone" and "unknown" remain distinct.
            t.folderGone = !QFileInfo(t.folder).isDir();
            const QString settings = t.folder + u"/dat.ini"_s;
            if (QFileInfo(settings).isFile()) {
                t.title = ReadSettingFrom(settings, u"title"_s, QString());
                t.address = ReadSettingFrom(settings, u"u"_s, QString());
            }
            const QFileInfo program(t.folder + u"/corvella"_s);
            if (SiteFolder::HoldsProgram(t.folder)) {
                t.program = DeploymentTrace::Program::Own;
            } else if (program.isSymLink()) {
                t.programPath = program.symLinkTarget();
                // The check follows the link: a target that is missing or not executable makes it
                // Gone, though programPath still tells where it pointed.
                t.program = program.isExecutable() ? DeploymentTrace::Program::Linked
                                                   : DeploymentTrace::Program::Gone;
            }
            if (program.isExecutable()) {
                // Versions are read beside the real program: for a link to /opt/app/corvella, that
                // is /opt/app.
                const QString programFolder = QFileInfo(program.canonicalFilePath()).absolutePath();
                t.programVersion = ProgramVersion(programFolder);
                t.engineVersion = EngineVersion(programFolder);
            }
        }
        list << t;
    }
    return list;
}

// `error` must be empty on entry, since its content is tested midway to detect a failure. On a
// late failure the list still names what had been removed by then.
QStringList ForgetDeployment(const DeploymentPlaces& places, const QString& appName,
                             QString* error) {
    if (!IsDeploymentName(appName)) {
        *error = QStringLiteral("%1 is not the name of a deployment (see \"corvella-ini list\")")
                     .arg(appName);
        return {};
    }
    for (const DeploymentTrace& t : ListDeployments(places)) {
        if (t.appName != appName)
            continue;
        if (t.running) {
            *error = QStringLiteral("%1 is running; end it first").arg(appName);
            return {};
        }
        // A deployment whose folder is unknown passes here too and can be forgotten.
        if (!t.folder.isEmpty() && !t.folderGone) {
            *error = QStringLiteral("the folder of %1 is still there (%2): \"corvella-ini "
                                    "uninstall %2\" removes its launcher, and its storage stays "
                                    "its own")
                         .arg(appName, t.folder);
            return {};
        }
        // Planned from the name alone, because PlanLauncher would need the folder and its dat.ini.
        QStringList removed =
            UninstallLauncher(PlanLauncherNamed(appName, places.dataHome, places.configHome));
        for (const QString& scheme : RemoveLinkDefaults(places.configHome, appName, error))
            removed << places.configHome + u"/mimeapps.list: x-scheme-handler/"_s + scheme;
        // Stops before the storage is deleted, so any storage there is keeps the deployment listed
        // for another try.
        if (!error->isEmpty())
            return removed;
        for (const QString& folder : {t.data, t.cache}) {
            // An empty path would make QDir mean the current directory, and the removal below
            // would empty that.
            if (folder.isEmpty())
                continue;
            if (!QDir(folder).removeRecursively()) {
                *error = QStringLiteral("cannot remove all of %1").arg(folder);
                return removed;
            }
            removed << folder;
        }
        return removed;
    }
    *error = QStringLiteral("no deployment named %1 is known here").arg(appName);
    return {};
}
