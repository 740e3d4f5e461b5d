// corvella-ini: writes and checks the dat.ini files that configure Corvella.

#include "platform/core/AnsiCodePage.h"
#include "platform/network/ClientIdentity.h"
#include "platform/network/TrustedCertificates.h"
#include "platform/start/ProgramPart.h"
#include "settings/Deployment.h"
#include "settings/SettingKeys.h"
#include "tools/Deployments.h"
#include "tools/Launcher.h"
#include "tools/SettingsEditor.h"
#include "tools/SiteFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

enum ExitCode { Ok = 0, Problems = 1, Usage = 2, FileError = 3 };

const char* kHelp = R"(Usage:
  corvella-ini new    FILE [--codepage N] [--force] KEY=VALUE...
  corvella-ini set    FILE [--codepage N] KEY=VALUE...
  corvella-ini remove FILE KEY...
  corvella-ini check  FILE [--codepage N]
  corvella-ini site   DIR [--program FOLDER] [--codepage N] KEY=VALUE...
  corvella-ini install   DIR [--icon FILE] [--autostart]
  corvella-ini uninstall DIR
  corvella-ini list
  corvella-ini forget NAME
  corvella-ini trust DIR FILE | --client FILE | --list | --remove FINGERPRINT|NAME

Writes and checks the dat.ini that configures Corvella. Put dat.ini in the same folder as the
corvella program. Each value is stored as Base64 of its text in an ANSI code page; the program
decodes it in the code page of its user's locale (936 when the locale names no language).

Commands:
  new     write a new dat.ini with the given keys (refuses to replace a file without --force)
  set     set keys in a dat.ini (created when missing); every other line stays as it was
  remove  remove keys from a dat.ini; every other line stays as it was
  check   show each key as the program will see it, and every problem it would hit
  site    make DIR a site of the installed program: a folder of its own (its dat.ini with
          the given keys, its skin, corvella-launch) with a link to the program that came
          with this tool (or the one in --program FOLDER), so that an upgrade of the program
          reaches the site at its next start. Run again, it links the site anew and sets
          the keys given
  install make the deployment in DIR (the folder of a corvella program or a site, and its
          dat.ini) an application of this user's desktop: a menu entry named after its
          title, with its own icon, that starts it in its own folder; with --autostart it
          also starts at login, in the tray
  uninstall  remove what install wrote for DIR
  list    show this user's deployments: folder, title, address, program, launcher,
          autostart, whether it runs, its storage, and storage left by a folder that is gone
  forget  remove what is left of the deployment NAME (as list shows it) whose folder is
          gone: its storage (cookies, sign-ins, cache), launcher and icons
  trust   let the deployment in DIR accept a server whose certificate the public authorities
          did not issue: FILE holds the server's own certificate or the certificate of the
          organisation's authority (PEM or DER); it is copied into DIR/certificates. Only an
          unknown issuer is forgiven: a wrong host name or an expired certificate stays
          refused. --client FILE keeps a client certificate with its key (PKCS#12 .p12/.pfx,
          or PEM with both) in DIR/certificates/client, offered to sites that ask for one; a
          key with a password is asked for once a run. --list shows both kinds, --remove
          takes one away by its SHA-256 fingerprint (as --list and the program's refusal page
          show it) or a client certificate by its file name

Keys:
%2
Options:
  --codepage N  code page to write or read in: 874, 932, 936, 949, 950, 1250-1258
                (default: the one Corvella picks on this machine, here %1)
  --force       let "new" replace an existing file
  --icon FILE   the menu entry's icon (PNG, SVG or XPM); the program's own icon by default
  --autostart   "install" also starts the deployment at login, in the tray
  --program FOLDER  "site": the program folder to link to (default: the one installed with
                this tool, here %3)

Exit status: 0 success; 1 check found problems, or a value cannot be written in the code page;
2 wrong usage; 3 a file cannot be read or written.

Example:
  corvella-ini new dat.ini title="My site" width=1024 height=768 u=https://example.org/
)";

QTextStream& Out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

int Fail(ExitCode code, const QString& message) {
    Err() << "corvella-ini: " << message << Qt::endl;
    return code;
}

bool ReadFile(const QString& path, QByteArray& content, QString& error) {
    QFile file(path);
    if (!file.exists()) {
        content.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    content = file.readAll();
    return true;
}

// Writes to a temporary file in the same folder and renames it over the target.
bool WriteFile(const QString& path, const QByteArray& content, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

int Check(const QString& path, unsigned codePage) {
    QFile file(path);
    if (!file.exists())
        return Fail(Problems, QStringLiteral("%1 does not exist: the program warns "
                                             "\"配置文件不存在\" and ends")
                                  .arg(path));
    QByteArray content;
    QString error;
    if (!ReadFile(path, content, error))
        return Fail(FileError, error + u" (the program then uses every default)"_qs);
    bool problems = false;
    Out() << path << " (code page " << codePage << ")\n";
    for (const SettingReport& r : CheckSettings(content, codePage)) {
        Out() << "  " << r.key << ": ";
        if (r.present)
            Out() << '"' << r.decoded << '"';
        else
            Out() << "absent, the program uses \"" << r.decoded << '"';
        Out() << '\n';
        for (const QString& p : r.problems) {
            Out() << "    problem: " << p << '\n';
            problems = true;
        }
    }
    Out().flush();
    return problems ? Problems : Ok;
}

// One line a key: name, meaning and default, from the settings' own table.
QString KeyHelp() {
    QString lines;
    for (const SettingKey& key : SettingKeyTable()) {
        QString line = QStringLiteral("  %1 %2").arg(key.name, -7).arg(key.meaning, -48);
        if (!key.fallback.isEmpty())
            line += QStringLiteral(" (default \"%1\")").arg(key.fallback);
        while (line.endsWith(u' '))
            line.chop(1);
        lines += line + u'\n';
    }
    return lines;
}

int Install(const QString& dir, const QString& icon, bool autostart) {
    const QFileInfo folder(dir);
    const QString canonical = folder.canonicalFilePath();
    if (canonical.isEmpty() || !folder.isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(dir));
    const QFileInfo program(canonical + u"/corvella"_qs);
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
    if (!QFileInfo::exists(canonical + u"/dat.ini"_qs))
        return Fail(Problems, QStringLiteral("%1 holds no dat.ini: write one first with "
                                             "\"corvella-ini new %1/dat.ini ...\"")
                                  .arg(dir));
    const LauncherPlan plan =
        PlanLauncher(canonical, Deployment::DataHome(), Deployment::ConfigHome());
    const LauncherResult result = InstallLauncher(plan, icon, autostart);
    if (!result.error.isEmpty())
        return Fail(FileError, result.error + u"; nothing was installed"_qs);
    for (const QString& path : result.written)
        Out() << path << '\n';
    Out().flush();
    return Ok;
}

// A fingerprint as typed: hex digits, with or without colons, any case.
QString FingerprintKey(const QString& text) {
    return text.toLower().remove(u':').remove(u' ');
}

// Keeps a client certificate file as it is (its key stays protected by its password).
int TrustClient(const QString& folder, const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != u"p12" && suffix != u"pfx" && suffix != u"pem")
        return Fail(Problems, QStringLiteral("%1: a client certificate is a .p12 or .pfx file "
                                             "(PKCS#12) or a .pem file with the certificate "
                                             "and its key; nothing was kept")
                                  .arg(file));
    ClientIdentity identity;
    QString error;
    const auto outcome = ClientIdentity::Read(file, {}, &identity, &error);
    if (outcome == ClientIdentity::Outcome::Unreadable)
        return Fail(Problems, QStringLiteral("%1 is not a client certificate with its key (%2); "
                                             "nothing was kept")
                                  .arg(file, error));
    if (!QDir().mkpath(folder))
        return Fail(FileError, QStringLiteral("cannot make %1").arg(folder));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(FileError,
                    QStringLiteral("cannot read %1: %2").arg(file, source.errorString()));
    const QByteArray content = source.readAll();
    // A private key: for its owner only, from the first byte written.
    QSaveFile kept(folder + u'/' + QFileInfo(file).fileName());
    if (!kept.open(QIODevice::WriteOnly) ||
        !kept.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        kept.write(content) != content.size() || !kept.commit())
        return Fail(FileError,
                    QStringLiteral("cannot write %1: %2").arg(kept.fileName(), kept.errorString()));
    Out() << "client certificate " << QFileInfo(file).fileName() << "  "
          << (outcome == ClientIdentity::Outcome::Read
                  ? identity.certificate.subjectDisplayName()
                  : u"(its password is asked for once a run)"_qs)
          << '\n';
    Out().flush();
    return Ok;
}

int Trust(const QStringList& args) {
    const bool withValue = args.value(1) == u"--remove" || args.value(1) == u"--client";
    if (args.size() < 2 || args.size() != (withValue ? 3 : 2))
        return Fail(Usage, u"trust takes a folder and a file, --client FILE, --list or "
                           "--remove FINGERPRINT|NAME (see --help)"_qs);
    const QString dir = args[0];
    if (!QFileInfo(dir).isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(dir));
    const QString folder = TrustedCertificates::FolderIn(dir);
    const QString clients = ClientIdentity::FolderIn(dir);
    if (args[1] == u"--client")
        return TrustClient(clients, args.value(2));
    if (args[1] == u"--list") {
        for (const QString& path : ClientIdentity::Files(clients)) {
            ClientIdentity identity;
            const bool read =
                ClientIdentity::Read(path, {}, &identity) == ClientIdentity::Outcome::Read;
            Out() << "client " << QFileInfo(path).fileName() << "  "
                  << (read ? identity.certificate.subjectDisplayName()
                           : u"(its key has a password)"_qs)
                  << '\n';
        }
        for (const QString& name : QDir(folder).entryList({u"*.pem"_qs}, QDir::Files, QDir::Name))
            for (const QSslCertificate& c : QSslCertificate::fromPath(folder + u'/' + name))
                Out() << TrustedCertificates::Fingerprint(c) << "  " << c.subjectDisplayName()
                      << "  (issued by " << c.issuerDisplayName() << ", valid until "
                      << c.expiryDate().toString(Qt::ISODate) << ")\n";
        Out().flush();
        return Ok;
    }
    if (args[1] == u"--remove") {
        const QString wanted = FingerprintKey(args[2]);
        int removed = 0;
        for (const QString& path : ClientIdentity::Files(clients)) {
            if (QFileInfo(path).fileName() != args[2])
                continue;
            if (!QFile::remove(path))
                return Fail(FileError, QStringLiteral("cannot remove %1").arg(path));
            Out() << "removed " << path << '\n';
            ++removed;
        }
        for (const QString& name : QDir(folder).entryList({u"*.pem"_qs}, QDir::Files)) {
            const QString path = folder + u'/' + name;
            const QList<QSslCertificate> held = QSslCertificate::fromPath(path);
            if (held.size() != 1 ||
                FingerprintKey(TrustedCertificates::Fingerprint(held.first())) != wanted)
                continue;
            if (!QFile::remove(path))
                return Fail(FileError, QStringLiteral("cannot remove %1").arg(path));
            Out() << "removed " << path << '\n';
            ++removed;
        }
        Out().flush();
        return removed ? Ok
                       : Fail(Problems, QStringLiteral("no trusted certificate of %1 has the "
                                                       "fingerprint %2")
                                            .arg(dir, args[2]));
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(FileError,
                    QStringLiteral("cannot read %1: %2").arg(args[1], file.errorString()));
    const QByteArray content = file.readAll();
    QList<QSslCertificate> found = QSslCertificate::fromData(content, QSsl::Pem);
    if (found.isEmpty())
        found = QSslCertificate::fromData(content, QSsl::Der);
    if (found.isEmpty())
        return Fail(Problems, QStringLiteral("%1 holds no certificate (PEM or DER); nothing was "
                                             "trusted")
                                  .arg(args[1]));
    if (content.contains("PRIVATE KEY"))
        Err() << "corvella-ini: note: " << args[1]
              << " also holds a private key; only the certificate is copied\n";
    if (!QDir().mkpath(folder))
        return Fail(FileError, QStringLiteral("cannot make %1").arg(folder));
    for (const QSslCertificate& certificate : found) {
        QString error;
        const QString path = folder + u'/' + TrustedCertificates::FileName(certificate);
        if (!WriteFile(path, certificate.toPem(), error))
            return Fail(FileError, error);
        Out() << "trusted " << TrustedCertificates::Fingerprint(certificate) << "  "
              << certificate.subjectDisplayName() << '\n';
    }
    Out().flush();
    return Ok;
}

DeploymentPlaces Places() {
    return {Deployment::DataHome(), Deployment::ConfigHome(), Deployment::CacheHome(),
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)};
}

int List() {
    const QString none = u"none"_qs;
    for (const DeploymentTrace& t : ListDeployments(Places())) {
        Out() << t.appName << '\n';
        if (t.folder.isEmpty())
            Out() << "  folder:    unknown (storage kept before folders were recorded)\n";
        else
            Out() << "  folder:    " << t.folder << (t.folderGone ? "  (gone)" : "") << '\n';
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
        }
        Out() << "  launcher:  " << (t.launcher.isEmpty() ? none : t.launcher) << '\n';
        Out() << "  autostart: " << (t.autostart.isEmpty() ? u"no"_qs : t.autostart) << '\n';
        Out() << "  running:   " << (t.running ? "yes" : "no") << '\n';
        Out() << "  storage:   " << (t.data.isEmpty() ? none : t.data) << '\n';
        if (t.folderGone || t.folder.isEmpty())
            Out() << "  left behind: \"corvella-ini forget " << t.appName
                  << "\" removes its storage and launcher\n";
    }
    Out().flush();
    return Ok;
}

int Forget(const QString& name) {
    QString error;
    const QStringList removed = ForgetDeployment(Places(), name, &error);
    for (const QString& path : removed)
        Out() << "removed " << path << '\n';
    Out().flush();
    return error.isEmpty() ? Ok : Fail(Problems, error);
}

int MakeSite(const QString& dir, const QString& programFolder) {
    const QString program =
        programFolder.isEmpty()
            ? SiteFolder::InstalledProgram(QCoreApplication::applicationDirPath())
            : programFolder;
    if (program.isEmpty())
        return Fail(Problems, u"no program was installed with this tool: name its folder with "
                              "--program FOLDER"_qs);
    QFile script(u":/corvella-launch"_qs);
    if (!script.open(QIODevice::ReadOnly))
        return Fail(Problems, u"corvella-launch is missing from this tool"_qs);
    const SiteFolder::Result result = SiteFolder::Make(dir, program, script.readAll());
    for (const QString& made : result.made)
        Out() << made << '\n';
    Out().flush();
    return result.error.isEmpty() ? Ok : Fail(Problems, result.error);
}

int Uninstall(const QString& dir) {
    // A deployment moved or deleted since: its path as it was given.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QFileInfo(dir).absoluteFilePath() : canonical;
    const QStringList removed =
        UninstallLauncher(PlanLauncher(folder, Deployment::DataHome(), Deployment::ConfigHome()));
    if (removed.isEmpty())
        return Fail(Problems, QStringLiteral("nothing was installed for %1").arg(dir));
    for (const QString& path : removed)
        Out() << path << '\n';
    Out().flush();
    return Ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    unsigned codePage = AnsiCodePage();
    bool force = false;
    bool autostart = false;
    QString icon;
    QString programFolder;
    const QString installed = SiteFolder::InstalledProgram(QCoreApplication::applicationDirPath());
    const QString help = QString::fromUtf8(kHelp).arg(codePage).arg(KeyHelp()).arg(
        installed.isEmpty() ? u"none"_qs : installed);
    if (args.isEmpty() || args.contains(u"--help"_qs) || args.contains(u"-h"_qs)) {
        (args.isEmpty() ? Err() : Out()) << help;
        return args.isEmpty() ? Usage : Ok;
    }
    if (args.first() == u"trust")
        return Trust(args.mid(1));
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--force") {
            force = true;
            args.removeAt(i);
        } else if (args[i] == u"--autostart") {
            autostart = true;
            args.removeAt(i);
        } else if (args[i] == u"--program" && i + 1 < args.size()) {
            programFolder = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == u"--icon" && i + 1 < args.size()) {
            icon = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == u"--codepage" && i + 1 < args.size()) {
            bool ok = false;
            codePage = args[i + 1].toUInt(&ok);
            if (!ok || !CodePageCharset(codePage))
                return Fail(Usage, QStringLiteral("unknown code page %1").arg(args[i + 1]));
            args.remove(i, 2);
        } else if (args[i].startsWith(u"--")) {
            return Fail(Usage, QStringLiteral("unknown option %1 (see --help)").arg(args[i]));
        } else {
            ++i;
        }
    }
    if (args == QStringList{u"list"_qs})
        return List();
    if (args.size() < 2)
        return Fail(Usage, u"a command and a file are needed (see --help)"_qs);
    QString command = args.takeFirst();
    QString path = args.takeFirst();

    if (command == u"install" || command == u"uninstall") {
        if (!args.isEmpty())
            return Fail(Usage, QStringLiteral("%1 takes one folder (see --help)").arg(command));
        return command == u"install" ? Install(path, icon, autostart) : Uninstall(path);
    }
    if (command == u"forget")
        return args.isEmpty() ? Forget(path)
                              : Fail(Usage, u"forget takes one name (see --help)"_qs);
    if (command == u"site") {
        if (const int made = MakeSite(path, programFolder); made != Ok || args.isEmpty())
            return made;
        // Its keys, as "set" writes them.
        command = u"set"_qs;
        path = QDir(path).filePath(u"dat.ini"_qs);
    }
    if (command == u"check")
        return args.isEmpty() ? Check(path, codePage)
                              : Fail(Usage, u"check takes no keys (see --help)"_qs);
    if (command != u"new" && command != u"set" && command != u"remove")
        return Fail(Usage, QStringLiteral("unknown command %1 (see --help)").arg(command));
    if (args.isEmpty())
        return Fail(Usage, u"no keys given (see --help)"_qs);

    QByteArray content;
    QString error;
    if (command == u"new") {
        if (QFile::exists(path) && !force)
            return Fail(Usage, QStringLiteral("%1 exists; use --force to replace it").arg(path));
    } else if (!ReadFile(path, content, error)) {
        return Fail(FileError, error);
    }
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF"))
        return Fail(FileError, QStringLiteral("%1 is a UTF-16 file; write a new one with "
                                              "\"corvella-ini new\"")
                                   .arg(path));

    for (const QString& arg : args) {
        const auto equals = arg.indexOf(u'=');
        const QString key = command == u"remove" ? arg : arg.left(equals);
        if (!SettingKeys().contains(key) || (command != u"remove" && equals < 0))
            return Fail(Usage, QStringLiteral("not a KEY%1: %2 (see --help)")
                                   .arg(command == u"remove" ? u""_qs : u"=VALUE"_qs, arg));
        if (command == u"remove") {
            content = RemoveIniKey(content, key);
            continue;
        }
        const EncodeResult encoded = EncodeSetting(key, arg.mid(equals + 1), codePage);
        if (!encoded.error.isEmpty())
            return Fail(Problems, encoded.error + u"; nothing was written"_qs);
        content = SetIniKey(content, key, encoded.base64);
    }
    if (!WriteFile(path, content, error))
        return Fail(FileError, error);
    return Ok;
}
