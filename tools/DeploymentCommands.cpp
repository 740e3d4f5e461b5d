// corvella-ini's commands on deployments: site, install, uninstall, list, forget.

#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentFolder.h"
#include "platform/start/ProgramFile.h"
#include "platform/start/ProgramPart.h"
#include "settings/DeploymentStorage.h"
#include "settings/OrganisationPolicy.h"
#include "settings/SettingsFile.h"
#include "tools/Commands.h"
#include "tools/Deployments.h"
#include "tools/FromSite.h"
#include "tools/Launcher.h"
#include "tools/OwnPath.h"
#include "tools/SiteFolder.h"
#include "tools/SitePackage.h"
#include "tools/ToolOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Filled by position: the user's data, configuration, cache and runtime folders, then three places
// shared by the whole machine. List and Forget both take their places from here, so that a name
// the one shows is looked up by the other in the same folders.
DeploymentPlaces Places() {
    return {Deployment::DataHome(),
            Deployment::ConfigHome(),
            Deployment::CacheHome(),
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
            SitePackage::SitesRoot.toString(),
            u"/usr/share/applications"_s,
            u"/etc/xdg/autostart"_s};
}

// The deployments as one JSON array, for the inventory a fleet's tools collect.
QByteArray ListJson(const QList<DeploymentTrace>& traces) {
    QJsonArray list;
    // An empty string becomes JSON null, so a reader of the inventory can tell "not there" from a
    // value without comparing texts.
    const auto text = [](const QString& value) {
        return value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
    };
    for (const DeploymentTrace& t : traces) {
        QJsonArray managed;
        // Policies are read by the address's host and the folder, so they are looked up only for a
        // folder that is known and still there. The others get an empty array under "managed", not
        // null.
        if (!t.folder.isEmpty() && !t.folderGone) {
            const OrganisationPolicy policy = OrganisationPolicy::Read(
                OrganisationPolicy::Root(), QUrl(t.address).host(), t.folder, 0, nullptr);
            for (const QString& key : policy.ManagedKeys())
                managed << key;
        }
        QJsonObject o;
        o[u"name"_s] = t.appName;
        o[u"folder"_s] = text(t.folder);
        o[u"folderGone"_s] = t.folderGone;
        o[u"packaged"_s] = t.packaged;
        o[u"title"_s] = text(t.title);
        o[u"address"_s] = text(t.address);
        // A deployment with its own program has it in its folder, so the path is put together
        // here; the other kinds take the recorded programPath, which becomes null when empty.
        o[u"program"_s] = t.program == DeploymentTrace::Program::Own
                              ? QJsonValue(t.folder + u"/corvella"_s)
                              : text(t.programPath);
        o[u"programGone"_s] = t.program == DeploymentTrace::Program::Gone;
        o[u"programVersion"_s] = text(t.programVersion);
        o[u"engineVersion"_s] = text(t.engineVersion);
        o[u"launcher"_s] = text(t.launcher);
        o[u"autostart"_s] = text(t.autostart);
        o[u"running"_s] = t.running;
        o[u"storage"_s] = text(t.data);
        o[u"managed"_s] = managed;
        o[u"handles"_s] = QJsonArray::fromStringList(t.schemes);
        list << o;
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

// Why a launcher must not start the deployment in `canonical`, empty when it may: another user
// could change the folder or any folder above it, sticky or not (OwnPath), and so what the
// launcher starts.
QString NotToLaunch(const QString& canonical) {
    // The answer is the reason in words, and an empty one means that nothing stands in the way.
    // Install stops on a text that is not empty.
    const QString why = OwnPath::OthersCanChange(canonical);
    if (why.isEmpty())
        return QString();
    // The three values go into one arg call, which replaces the places in a single pass: a folder
    // name that itself contains "%2" is not taken for a place. Chained calls would lose that.
    return QStringLiteral("%1 is not installed: %2; move it to a folder of your own under your "
                          "home (%3) and install it from there")
        .arg(canonical, why, QDir::homePath());
}

} // namespace

namespace Commands {

int List(const Invocation& call) {
    const QString none = u"none"_s;
    const QList<DeploymentTrace> traces = ListDeployments(Places());
    if (call.Has(u"--json"_s)) {
        Out() << QString::fromUtf8(ListJson(traces));
        Out().flush();
        return Ok;
    }
    for (const DeploymentTrace& t : traces) {
        Out() << t.appName << '\n';
        if (t.folder.isEmpty())
            Out() << "  folder:    unknown (storage kept before folders were recorded)\n";
        else
            Out() << "  folder:    " << t.folder << (t.folderGone ? "  (gone)" : "") << '\n';
        // Title, address and program are shown only while the folder is there. The launcher,
        // autostart, running and storage lines below are printed in either case, since those can
        // outlast the folder.
        if (!t.folderGone && !t.folder.isEmpty()) {
            Out() << "  title:     " << (t.title.isEmpty() ? none : t.title) << '\n';
            Out() << "  address:   " << (t.address.isEmpty() ? none : t.address) << '\n';
            switch (t.program) {
            case DeploymentTrace::Program::Own:
                Out() << "  program:   its own (in the folder)\n";
                break;
            case DeploymentTrace::Program::Linked:
                Out() << "  program:   " << t.programPath << " (a site)\n";
                break;
            case DeploymentTrace::Program::Gone:
                Out() << "  program:   " << t.programPath << " (gone)\n";
                break;
            case DeploymentTrace::Program::None:
                Out() << "  program:   none\n";
                break;
            }
            if (t.packaged)
                Out() << "  packaged:  for every user of this machine\n";
        }
        Out() << "  launcher:  " << (t.launcher.isEmpty() ? none : t.launcher) << '\n';
        Out() << "  autostart: " << (t.autostart.isEmpty() ? u"no"_s : t.autostart) << '\n';
        Out() << "  running:   " << (t.running ? "yes" : "no") << '\n';
        Out() << "  storage:   " << (t.data.isEmpty() ? none : t.data) << '\n';
        // The separator supplies the colons between the schemes and the text after it the last
        // one: mailto and tel give "mailto: tel: links".
        if (!t.schemes.isEmpty())
            Out() << "  handles:   " << t.schemes.join(u": "_s) << ": links\n";
        if (t.folderGone || t.folder.isEmpty())
            Out() << "  left behind: \"corvella-ini forget " << t.appName
                  << "\" removes its storage and launcher\n";
    }
    Out().flush();
    return Ok;
}

// Taking the first operand relies on the command's row in CommandTable, which asks for exactly
// one; first() on an empty list is not allowed. The other commands here that read a DIR lean on
// their rows in the same way.
int Forget(const Invocation& call) {
    const QString name = call.operands.first();
    QString error;
    const QStringList removed = ForgetDeployment(Places(), name, &error);
    // What was removed is printed before the error is looked at, so a removal that stopped halfway
    // still tells what is gone.
    for (const QString& path : removed)
        Out() << "removed " << path << '\n';
    Out().flush();
    return error.isEmpty() ? Ok : Fail(Problems, error);
}

int Site(const Invocation& call) {
    const QString dir = call.operands.first();
    const QString programFolder = call.Value(u"--program"_s);
    // A folder given with --program wins; without one, or with an empty value, the program is
    // looked for from the folder this tool was started from.
    const QString program = programFolder.isEmpty()
                                ? SiteFolder::InstalledProgram(ProgramFile::StarterFolder())
                                : programFolder;
    if (program.isEmpty())
        return Fail(Problems, u"no program was installed with this tool: name its folder with "
                              "--program FOLDER"_s);
    // The leading colon names a Qt resource built into the tool, not a file on disk.
    QFile script(u":/corvella-launch"_s);
    if (!script.open(QIODevice::ReadOnly))
        return Fail(Problems, u"corvella-launch is missing from this tool"_s);
    const SiteFolder::Result result = SiteFolder::Make(dir, program, script.readAll());
    for (const QString& made : result.made)
        Out() << made << '\n';
    Out().flush();
    if (!result.error.isEmpty())
        return Fail(Problems, result.error);
    // The first operand is DIR, so a count of one means that no keys were given and dat.ini is
    // left as Make left it.
    if (call.operands.size() == 1)
        return Ok;
    // Its keys, as "set" writes them.
    Invocation keys = call;
    // Set expects the file first, so only the first operand changes: "site desk title=Desk"
    // becomes the operands desk/dat.ini and title=Desk. The options and the code page go along in
    // the copy.
    keys.operands[0] = QDir(dir).filePath(u"dat.ini"_s);
    // Set's result is the command's own. When it refuses a key, the site made above stays in
    // place.
    return Set(keys);
}

// Checks the folder, its program and its dat.ini in turn, then plans the launcher, lets
// --from-site fill in the plan, and calls InstallLauncher last. A refusal before that call returns
// with no launcher written.
int Install(const Invocation& call) {
    const QString dir = call.operands.first();
    const QFileInfo folder(dir);
    // Empty when the path does not exist. Otherwise links are resolved, so a folder reached by two
    // paths gets one and the same plan.
    const QString canonical = folder.canonicalFilePath();
    if (canonical.isEmpty() || !folder.isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(dir));
    if (const QString refusal = NotToLaunch(canonical); !refusal.isEmpty())
        return Fail(Problems, refusal);
    const QFileInfo program(canonical + u"/corvella"_s);
    // isSymLink looks at the link itself, isExecutable at the file it leads to, so both together
    // catch a link whose target is gone. This has to come before the general check below, which
    // would say that the folder holds no program at all.
    if (program.isSymLink() && !program.isExecutable())
        return Fail(Problems, QStringLiteral("the program of the site %1 is gone (%2)")
                                  .arg(dir, program.symLinkTarget()));
    if (!program.isExecutable())
        return Fail(Problems, QStringLiteral("%1 holds no corvella program").arg(dir));
    const QString library = QString::fromLatin1(ProgramPart::FileName);
    // A site's program is where its link leads.
    if (!QFileInfo::exists(QFileInfo(program.canonicalFilePath()).absolutePath() + u'/' + library))
        return Fail(Problems, QStringLiteral("%1 holds the corvella program without its library "
                                             "%2: copy the program's whole folder")
                                  .arg(dir, library));
    // What the launcher starts, at every login with --autostart: the program the site links to
    // (or its own), held to the rule its folder is.
    if (const QString why = SiteFolder::OthersCanChangeProgram(
            QFileInfo(program.canonicalFilePath()).absolutePath());
        !why.isEmpty())
        return Fail(Problems, QStringLiteral("%1 is not installed: %2").arg(canonical, why));
    if (!QFileInfo::exists(canonical + u"/dat.ini"_s))
        return Fail(Problems, QStringLiteral("%1 holds no dat.ini: write one first with "
                                             "\"corvella-ini new %1/dat.ini ...\"")
                                  .arg(dir));
    // Not const: with --from-site the name may be replaced and actions are added before the plan
    // is carried out.
    LauncherPlan plan = PlanLauncher(canonical, Deployment::DataHome(), Deployment::ConfigHome());
    QString icon = call.Value(u"--icon"_s);
    // The folder handed to ReadFromSite for its files. It is deleted when this function returns,
    // so it has to be declared out here: inside the if below, it would be gone before
    // InstallLauncher is given the icon.
    QTemporaryDir scratch;
    if (call.Has(u"--from-site"_s)) {
        if (call.Has(u"--icon"_s))
            return Fail(Usage, QStringLiteral("install takes --icon or --from-site, not both"));
        const FromSite site = ReadFromSite(canonical, scratch.path());
        for (const QString& note : site.notes)
            Err() << "corvella-ini: " << note << '\n';
        if (!site.error.isEmpty())
            return Fail(Problems, site.error + u"; nothing was installed"_s);
        // The site's name is only a fallback. A dat.ini with title=Desk keeps its own, while a
        // missing title and an empty one both read as empty and give way to the site's.
        if (!site.name.isEmpty() &&
            ReadSettingFrom(canonical + u"/dat.ini"_s, u"title"_s, QString()).isEmpty()) {
            plan.name = site.name;
            Err() << "corvella-ini: the name is the site's: " << site.name << '\n';
        }
        // An empty path here is the same as giving no --icon, and leaves the program's own icon in
        // use.
        icon = site.iconFile;
        if (icon.isEmpty())
            Err() << "corvella-ini: the site has no icon; the program's own is installed\n";
        else
            Err() << "corvella-ini: the icon is the site's: " << site.iconFrom << '\n';
        // These messages go to Err, as the ones above do; Out gets only the paths written, so a
        // script can read them without sorting out remarks.
        for (const FromSite::Shortcut& shortcut : site.shortcuts) {
            plan.actions << LauncherAction{shortcut.name, shortcut.address, shortcut.iconFile};
            Err() << "corvella-ini: the site's shortcut \"" << shortcut.name << "\" opens "
                  << QString::fromLatin1(shortcut.address.toEncoded())
                  << (shortcut.iconFile.isEmpty() ? QString()
                                                  : u", its icon "_s + shortcut.iconFrom)
                  << '\n';
        }
        Err().flush();
    }
    const LauncherResult result = InstallLauncher(plan, icon, call.Has(u"--autostart"_s));
    if (!result.error.isEmpty())
        return Fail(FileError, result.error + u"; nothing was installed"_s);
    for (const QString& path : result.written)
        Out() << path << '\n';
    Out().flush();
    return Ok;
}

int Uninstall(const Invocation& call) {
    const QString dir = call.operands.first();
    // A deployment moved or deleted since: its path as it was given.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    // The canonical path is what Install planned with. Once the folder is gone it can no longer be
    // worked out, and the absolute form of the given path takes its place.
    const QString folder = canonical.isEmpty() ? QFileInfo(dir).absoluteFilePath() : canonical;
    const LauncherPlan plan =
        PlanLauncher(folder, Deployment::DataHome(), Deployment::ConfigHome());
    QStringList removed = UninstallLauncher(plan);
    // No longer the desktop's program for the links its site handles.
    QString error;
    // Each scheme is listed behind the file its entry was in, such as "mimeapps.list:
    // x-scheme-handler/mailto", so it is not mistaken for a deleted file.
    for (const QString& scheme : RemoveLinkDefaults(plan.configHome, plan.appName, &error))
        removed << plan.configHome + u"/mimeapps.list: x-scheme-handler/"_s + scheme;
    // An empty list alone is not enough for this message: with an error as well, the command goes
    // on to report that error with FileError at the end.
    if (removed.isEmpty() && error.isEmpty())
        return Fail(Problems, QStringLiteral("nothing was installed for %1").arg(dir));
    for (const QString& path : removed)
        Out() << path << '\n';
    Out().flush();
    return error.isEmpty() ? Ok : Fail(FileError, error);
}

} // namespace Commands
