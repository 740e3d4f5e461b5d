// corvella-ini package: a site folder as a Debian package every user of a machine gets.

#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentName.h"
#include "settings/DeploymentStorage.h"
#include "settings/SettingsFile.h"
#include "tools/Commands.h"
#include "tools/SitePackage.h"
#include "tools/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The site's own icon: the one "corvella-ini install" gave its launcher (the largest), else an
// icon.svg or icon.png in the folder; empty for the program's own.
QString SiteIcon(const QString& folder) {
    // The launcher's icon files carry the deployment's name, which comes from the id of its
    // folder, so `folder` has to be the canonical path, as Package passes it.
    const QString appName = Deployment::AppName(Deployment::Id(folder));
    const QString icons = Deployment::DataHome() + u"/icons/hicolor/"_s;
    QStringList candidates{icons + u"scalable/apps/"_s + appName + u".svg"_s};
    // The order decides, since the first file that exists is taken: the scalable one, then the
    // sizes downwards. With 256 and 48 both there, "256x256/apps/" wins, as one arg fills both
    // places of "%1x%1".
    for (const int size : {512, 256, 128, 96, 72, 64, 48, 32, 16})
        candidates << icons + QStringLiteral("%1x%1/apps/").arg(size) + appName + u".png"_s;
    candidates << folder + u"/icon.svg"_s << folder + u"/icon.png"_s;
    for (const QString& candidate : std::as_const(candidates))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

} // namespace

namespace Commands {

// Each check returns before the temporary folder is made, so a refused call leaves nothing behind.
// Notes and errors go to the error output; the standard output gets the package alone, for scripts
// to read.
int Package(const Invocation& call) {
    const QString dir = call.operands.first();
    // Empty when the path does not exist. Links are resolved here, so the id and the checks below
    // are the same whichever way the user named the folder.
    const QString folder = QFileInfo(dir).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(dir));
    if (!QFileInfo::exists(folder + u"/dat.ini"_s))
        return Fail(Problems, QStringLiteral("%1 holds no dat.ini: write one first with "
                                             "\"corvella-ini new %1/dat.ini ...\"")
                                  .arg(dir));
    if (const QString refusal = SitePackage::Refusal(folder); !refusal.isEmpty())
        return Fail(Problems, refusal + u"; no package was made"_s);
    SitePackage::Options options;
    options.folder = folder;
    options.version = call.Has(u"--version"_s) ? call.Value(u"--version"_s) : u"1.0"_s;
    if (!SitePackage::IsVersion(options.version))
        return Fail(Usage, QStringLiteral("%1 is not a package version (write 1.0 or 2.1-1)")
                               .arg(options.version));
    options.autostart = call.Has(u"--autostart"_s);
    // The output folder has to exist already; it is not made here.
    options.output = call.Has(u"--output"_s) ? call.Value(u"--output"_s) : QDir::currentPath();
    if (!QFileInfo(options.output).isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(options.output));
    options.iconFile = SiteIcon(folder);
    // Who answers for the package: DEBFULLNAME and DEBEMAIL, as Debian's tools take them, or the
    // site's webmaster.
    const QString host = QUrl(ReadSettingFrom(folder + u"/dat.ini"_s, u"u"_s, QString())).host();
    const QString name = qEnvironmentVariable("DEBFULLNAME", u"Site administrator"_s);
    const QString email = qEnvironmentVariable(
        "DEBEMAIL", u"webmaster@"_s + (host.contains(u'.') ? host : u"localhost"_s));
    options.maintainer = QStringLiteral("%1 <%2>").arg(name, email);
    // A path beginning with ":/" is a Qt resource built into the program, so a failure to open it
    // is no matter of the user's files.
    QFile script(u":/corvella-launch"_s);
    if (!script.open(QIODevice::ReadOnly))
        return Fail(Problems, u"corvella-launch is missing from this tool"_s);
    options.launchScript = script.readAll();
    // Removed with all it holds when this function returns, whether the build succeeded or not.
    QTemporaryDir stage;
    if (!stage.isValid())
        return Fail(FileError, QStringLiteral("cannot make a temporary folder"));
    const SitePackage::Result result = SitePackage::Build(options, stage.path() + u"/root"_s);
    // Notes come before the error is looked at, so they are shown for a failed build too.
    for (const QString& note : result.notes)
        Err() << "corvella-ini: " << note << '\n';
    Err().flush();
    if (!result.error.isEmpty())
        return Fail(FileError, result.error + u"; no package was made"_s);
    Out() << result.package << '\n';
    Out().flush();
    return Ok;
}

} // namespace Commands
