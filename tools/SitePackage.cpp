/*
 * Turns a site's folder into a Debian package: it lays the files out under a staging folder as
 * they will lie on the installed machine, then has dpkg-deb pack that folder. Contents chooses the
 * site's files and holds each to NotToPack; Refusal runs that check alone, Build runs it before
 * staging anything. Errors travel in one Result that the helpers fill by reference, and Build
 * returns at the first. The order of the last steps matters: the control file needs the size of
 * what is already staged, and folder modes are set once all folders exist.
 */
#include "tools/SitePackage.h"

#include "platform/literals/StringLiterals.h"
#include "platform/network/OutsideAddress.h"
#include "platform/network/SiteRule.h"
#include "platform/start/DeploymentName.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "tools/Launcher.h"
#include "tools/OwnPath.h"
#include "tools/PlainText.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <sys/stat.h>
#include <utility>

namespace SitePackage {

namespace {

// Mode 0644, for files that are only read.
constexpr auto Readable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
// Mode 0755, for the launch script and for folders, where the execute bit lets users enter.
constexpr auto Runnable = Readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

bool Write(const QString& path, const QByteArray& content, QFile::Permissions mode,
           Result& result) {
    // The result is not tested here: if the folder could not be made, open() below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves no
    // partial file at `path`. The mode is set before that, so the file appears with it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.setPermissions(mode) || !file.commit()) {
        result.error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The copy gets `mode`, not the source's own permissions: a dat.ini kept at 0600 is packed as
// 0644, readable by each user of the machine.
bool Copy(const QString& from, const QString& to, QFile::Permissions mode, Result& result) {
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(from, file.errorString());
        return false;
    }
    return Write(to, file.readAll(), mode, result);
}

// Why `path` (in the site, or the icon) is not packed, empty when it is: it must be a regular
// file or a folder that only the packager and the administrator can change (OwnPath), and a
// symbolic link is refused, whatever it leads to, as the package would hold a file of the
// packager's machine that may not be the site's (or, packed as a link, one of each machine
// it is installed on).
QString NotToPack(const QString& path) {
    struct stat info {};
    // lstat looks at the link itself; stat would follow it, and the link test below could never be
    // true.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be read").arg(path);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link (to %2): a package takes files only, never "
                              "what a link leads to; put the file itself there")
            .arg(path, QFileInfo(path).symLinkTarget());
    // Sockets, devices and pipes end here; merely opening a pipe to read it could block until
    // something writes to it.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a regular file: a package takes files only").arg(path);
    if (const QString why = OwnPath::OthersCanChange(path); !why.isEmpty())
        return QStringLiteral("%1 is not packed: %2; what a package holds is in every user's "
                              "signed-in pages on every machine it is installed on")
            .arg(path, why);
    return QString();
}

// The files of the site the package takes, relative to it: dat.ini, the skins, and the files of
// inject/ and certificates/ but the client certificates, which are each user's own (their keys
// with them) and stay out (a note says so). Every one of them, and the folders they are in, as
// NotToPack holds; the first that is not is the error.
QStringList Contents(const QString& site, Result& result) {
    if (const QString why = NotToPack(site); !why.isEmpty()) {
        result.error = why;
        return {};
    }
    // Listed without looking whether it exists: for a site without dat.ini, the last loop's
    // NotToPack fails and gives the error.
    QStringList files{u"dat.ini"_s};
    // QDir::System also lists broken links and special files, which would otherwise be left out
    // silently; listed, they reach NotToPack and are refused by name.
    files << QDir(site).entryList({u"*.skn"_s}, QDir::Files | QDir::System);
    for (const QString& sub : {u"inject"_s, u"certificates"_s}) {
        const QString from = site + u'/' + sub;
        // Either folder may be absent. A link is let through even when it leads nowhere and
        // isDir() is false, so that NotToPack refuses it.
        if (!QFileInfo(from).isSymLink() && !QFileInfo(from).isDir())
            continue;
        if (const QString why = NotToPack(from); !why.isEmpty()) {
            result.error = why;
            return {};
        }
        // A folder linked to elsewhere is listed, not entered (NotToPack refuses it).
        QDirIterator it(from, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(site).relativeFilePath(path);
            // The slash in the prefix matters: "certificates/client-ca.pem" is still packed. This
            // test comes before NotToPack, so nothing in the client folder can stop the build.
            if (relative == u"certificates/client"_s ||
                relative.startsWith(u"certificates/client/")) {
                if (!it.fileInfo().isDir() || it.fileInfo().isSymLink())
                    result.notes << QStringLiteral("%1 is left out: a client certificate and its "
                                                   "key are one user's own, not every user's")
                                        .arg(path);
                continue;
            }
            if (const QString why = NotToPack(path); !why.isEmpty()) {
                result.error = why;
                return {};
            }
            // Folders are checked above but not listed: Write makes them for the files they hold,
            // so an empty folder is not packed.
            if (!it.fileInfo().isDir())
                files << relative;
        }
    }
    // The first check of dat.ini and the skins; the files from the subfolders pass a second time.
    for (const QString& file : std::as_const(files))
        if (const QString why = NotToPack(site + u'/' + file); !why.isEmpty()) {
            result.error = why;
            return {};
        }
    return files;
}

// Empty when every value the control file takes from outside is text, else why not: a line
// break there would start a field of its own, and an escape would reach the terminal of whoever
// lists the package.
QString ControlTextError(const QList<std::pair<QString, QString>>& values) {
    // Stops at the first value with such a character. A line feed is 10, "a" in hexadecimal,
    // padded and raised to "000A", so the message says U+000A.
    for (const auto& [name, value] : values)
        if (const QChar c = PlainText::FirstControl(value); !c.isNull())
            return QStringLiteral("%1 holds a control character (U+%2), which the package's "
                                  "control file does not take: write it without one")
                .arg(name, QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper());
    return QString();
}

// Expects values that ControlTextError has passed. The title and the address are cut to keep the
// description's lines short.
QByteArray Control(const QString& name, const Options& options, const QString& title,
                   const QString& address, qint64 sizeKiB) {
    const QString description = QStringLiteral("%1 as an application of its own").arg(title);
    QString text = QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: %3\n"
                                  "Installed-Size: %4\nDepends: corvella\nSection: web\n"
                                  "Priority: optional\nDescription: %5\n")
                       .arg(name, options.version, options.maintainer)
                       .arg(sizeKiB)
                       .arg(description.left(70));
    // The space that starts each of these lines makes it a continuation of Description; without it
    // dpkg would read the line as a new field.
    text += QStringLiteral(" The site %1 in a window of its own,\n with a menu entry for every "
                           "user of the machine.\n Each user keeps their own sign-ins and "
                           "storage.\n")
                .arg(address.isEmpty() ? u"(no address)"_s : address.left(60));
    return text.toUtf8();
}

// The spacing is part of the Debian changelog format: two before each change, one before the
// dashes and two between maintainer and date.
QByteArray Changelog(const QString& name, const Options& options) {
    const QString date = QDateTime::currentDateTime().toString(Qt::RFC2822Date);
    return QStringLiteral("%1 (%2) unstable; urgency=medium\n\n  * Site package made by "
                          "corvella-ini.\n\n -- %3  %4\n")
        .arg(name, options.version, options.maintainer, date)
        .toUtf8();
}

// The arguments can be filled in one after the other because a name from PackageName holds no
// percent sign that the second could replace.
QByteArray Copyright(const QString& name) {
    return QStringLiteral(
               "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
               "Upstream-Name: %1\n\nFiles: *\nCopyright: %2 the site's organisation\n"
               "License: other\n The site's settings, made for this organisation's "
               "own machines.\n")
        .arg(name)
        .arg(QDate::currentDate().year())
        .toUtf8();
}

// Rounds up to whole KiB: 1 byte and 1024 bytes both give 1, 1025 bytes give 2.
qint64 SizeKiB(const QString& root) {
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return (bytes + 1023) / 1024;
}

} // namespace

// Each run of other characters becomes one dash, with none at the start or the end: "My Site (2)"
// gives "corvella-site-my-site-2". Letters outside a to z count as other characters, so a name
// made only of them gives "corvella-site-site".
QString PackageName(const QString& folder) {
    QString slug;
    for (const QChar c : QFileInfo(folder).fileName().toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return u"corvella-site-"_s + (slug.isEmpty() ? u"site"_s : slug.left(40));
}

// Takes "1.2-3"; refuses "v1.2" (no leading digit), "1:2.0" (a colon) and "1.2-" (an empty
// revision). An underscore is refused too, as it separates the parts of the .deb's file name.
bool IsVersion(const QString& version) {
    static const QRegularExpression form(u"^[0-9][A-Za-z0-9.+~-]*$"_s);
    return form.match(version).hasMatch() && !version.endsWith(u'-');
}

// Runs the same Contents as Build, so both give the same answer about the folder. Its notes are
// dropped, and the icons outside the folder are checked in Build alone.
QString Refusal(const QString& folder) {
    Result result;
    Contents(folder, result);
    return result.error;
}

Result Build(const Options& options, const QString& stage) {
    Result result;
    const QString name = PackageName(options.folder);
    // Takes off the prefix PackageName puts on; the two literals must stay the same.
    const QString slug = name.mid(QStringLiteral("corvella-site-").size());
    // `installed` is the path on the user's machine, `site` the same path under the stage: for a
    // folder Mail, /usr/lib/corvella-sites/mail and that path with `stage` before it.
    const QString installed = SitesRoot.toString() + u'/' + slug;
    const QString site = stage + installed;
    // What the package takes is checked before any of it is read.
    const QStringList files = Contents(options.folder, result);
    if (!result.error.isEmpty())
        return result;
    // An empty name stands for the program's own icon and is not checked. The icons of all actions
    // are, even of those left out further down.
    QStringList icons{options.iconFile};
    for (const LauncherAction& action : options.actions)
        icons << action.iconFile;
    for (const QString& icon : std::as_const(icons))
        if (!icon.isEmpty())
            if (const QString why = NotToPack(icon); !why.isEmpty()) {
                result.error = why;
                return result;
            }
    const QString settings = options.folder + u"/dat.ini"_s;
    const QString title = ReadSettingFrom(settings, u"title"_s, SettingDefault(u"title"_s));
    const QString address = ReadSettingFrom(settings, u"u"_s, QString());
    // Only the shortcuts the program opens: of the site's address and its other hosts.
    const QStringList sites =
        SiteRule::ParseHosts(ReadSettingFrom(settings, u"sites"_s, QString()));
    QList<LauncherAction> actions;
    for (const LauncherAction& action : options.actions) {
        // A refused shortcut costs a note, not the build. Its name comes from the site, so it is
        // escaped before it is shown.
        if (const QString refusal = OutsideAddress::Refusal(action.address, QUrl(address), sites);
            !refusal.isEmpty())
            result.notes << QStringLiteral("the shortcut \"%1\" is left out: %2")
                                .arg(PlainText::Escaped(action.name), refusal);
        else
            actions << action;
    }
    // Checked before the first Write, so a refused value leaves nothing in the stage.
    result.error =
        ControlTextError({{u"the title of "_s + settings, title},
                          {u"the address (u) of "_s + settings, address},
                          {u"the maintainer (DEBFULLNAME, DEBEMAIL)"_s, options.maintainer}});
    if (!result.error.isEmpty())
        return result;
    for (const QString& file : files)
        if (!Copy(options.folder + u'/' + file, site + u'/' + file, Readable, result))
            return result;
    if (!Write(site + u"/corvella-launch"_s, options.launchScript, Runnable, result))
        return result;
    // Relative, as packages link: ../../corvella/corvella from /usr/lib/corvella-sites/NAME.
    if (!QFile::link(QDir(installed).relativeFilePath(ProgramPath.toString()),
                     site + u"/corvella"_s)) {
        // link() does not replace an entry that exists, so a stage already used for this site ends
        // here.
        result.error = QStringLiteral("cannot make the link %1/corvella").arg(site);
        return result;
    }
    // The entries of an installed deployment, named after the folder it will have.
    LauncherPlan plan = PlanLauncherNamed(Deployment::AppName(Deployment::Id(installed)),
                                          stage + u"/usr/share"_s, stage + u"/etc/xdg"_s);
    // The folder is the one on the user's machine, while the places written to carry the stage's
    // path.
    plan.folder = installed;
    plan.name = title;
    plan.comment = address;
    plan.iconsRoot = stage + u"/usr/share/icons/hicolor"_s;
    plan.actions = actions;
    const LauncherResult launcher = InstallLauncher(plan, options.iconFile, options.autostart);
    if (!launcher.error.isEmpty()) {
        result.error = launcher.error;
        return result;
    }
    const QString doc = stage + u"/usr/share/doc/"_s + name;
    QProcess gzip;
    // -n leaves file name and time out of the compressed header; -c sends the result to standard
    // output, where it is read below.
    gzip.start(u"gzip"_s, {u"-9n"_s, u"-c"_s});
    gzip.write(Changelog(name, options));
    // Tells gzip that its input has ended; without this it would wait for more until
    // waitForFinished gives up.
    gzip.closeWriteChannel();
    if (!gzip.waitForFinished() || gzip.exitCode() != 0) {
        result.error = QStringLiteral("gzip could not compress the changelog");
        return result;
    }
    if (!Write(doc + u"/changelog.gz"_s, gzip.readAllStandardOutput(), Readable, result) ||
        !Write(doc + u"/copyright"_s, Copyright(name), Readable, result))
        return result;
    // dpkg keeps an administrator's changes to a file listed here when the package is upgraded.
    // The list takes installed paths, so the stage's part is cut off:
    // /tmp/s/etc/xdg/autostart/x.desktop becomes /etc/xdg/autostart/x.desktop. It is written only
    // with an autostart entry, as dpkg-deb refuses a listed file the package lacks.
    if (options.autostart &&
        !Write(stage + u"/DEBIAN/conffiles"_s, plan.autostart.mid(stage.size()).toUtf8() + '\n',
               Readable, result))
        return result;
    // Measured once all but the control file is staged, as Installed-Size goes into that file.
    const qint64 size = SizeKiB(stage);
    if (!Write(stage + u"/DEBIAN/control"_s, Control(name, options, title, address, size), Readable,
               result))
        return result;
    // Folders as every package's are: the owner writes, everyone reads.
    QDirIterator folders(stage, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // mkpath makes folders under the packager's umask: with 077 they would be closed to other
    // users, and dpkg-deb would refuse the DEBIAN folder.
    while (folders.hasNext())
        QFile(folders.next()).setPermissions(Runnable);
    // The iterator gives what is inside the stage, not the stage itself, which becomes the
    // package's root entry.
    QFile(stage).setPermissions(Runnable);
    const QString deb =
        QDir(options.output)
            .absoluteFilePath(QStringLiteral("%1_%2_all.deb").arg(name, options.version));
    QProcess dpkg;
    // dpkg-deb's complaints come on standard error; merged, they are in what readAll() gives for
    // the message.
    dpkg.setProcessChannelMode(QProcess::MergedChannels);
    // --root-owner-group records root as the owner of each entry, so the build needs no root
    // rights.
    dpkg.start(u"dpkg-deb"_s, {u"--root-owner-group"_s, u"--build"_s, stage, deb});
    // Waits up to two minutes. The exit status is tested too, as the exit code means nothing after
    // a crash.
    if (!dpkg.waitForFinished(120000) || dpkg.exitStatus() != QProcess::NormalExit ||
        dpkg.exitCode() != 0) {
        result.error = QStringLiteral("dpkg-deb could not build %1: %2")
                           .arg(deb, QString::fromLocal8Bit(dpkg.readAll()).trimmed());
        // Replaces the message above, which would have no output to quote as dpkg-deb never ran.
        if (dpkg.error() == QProcess::FailedToStart)
            result.error = QStringLiteral("dpkg-deb is not installed (it comes with dpkg)");
        return result;
    }
    // Set only here, so a Result with a package path has no error, though it may have notes.
    result.package = deb;
    return result;
}

} // namespace SitePackage
