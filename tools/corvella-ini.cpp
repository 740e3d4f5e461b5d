// corvella-ini: writes and checks the dat.ini files that configure Corvella, makes site
// folders and desktop launchers of deployments, lists them, keeps the certificates they trust
// and shows the sign-ins they keep. Each command takes its own options (the table below); any
// other is a usage error. The help's synopsis, and its lines on each command and option, are
// made from that table.

#include "platform/core/AnsiCodePage.h"
#include "platform/literals/StringLiterals.h"
#include "platform/start/ProgramFile.h"
#include "settings/OrganisationPolicy.h"
#include "settings/SettingKeys.h"
#include "tools/Commands.h"
#include "tools/SiteFolder.h"
#include "tools/ToolOutput.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

// The help's text around what the table below gives: %1 stands for the code page the program
// picks here, %2 for the keys and %3 for the installed program, in the table's texts as well.
const char* kAbout = R"(
Writes and checks the dat.ini that configures Corvella. Put dat.ini in the same folder as the
corvella program. Each value is stored as Base64 of its text in an ANSI code page; the program
decodes it in the code page of its user's locale (936 when the locale names no language).

Commands:
)";
const char* kKeys = R"(
Keys:
%2
Options (each command takes only those its line above shows):
)";
const char* kEnd = R"(
Exit status: 0 success; 1 check found problems, or a value cannot be written in the code page;
2 wrong usage; 3 a file cannot be read or written.

Example:
  corvella-ini new dat.ini title="My site" width=1024 height=768 u=https://example.org/
)";

// One line a key: name, meaning and default, from the settings' own table; the keys of dat.ini,
// then those only the organisation's policies set.
QString KeyHelp() {
    QString lines;
    for (const bool organisation : {false, true}) {
        if (organisation)
            lines += QStringLiteral("Keys of the organisation's policies only (%1/managed/*.ini "
                                    "and recommended/*.ini,\nwhich also take every key above "
                                    "from sites on):\n")
                         .arg(OrganisationPolicy::Root());
        for (const SettingKey& key : SettingKeyTable()) {
            if ((key.scope == SettingScope::Organisation) != organisation)
                continue;
            QString line = QStringLiteral("  %1 %2").arg(key.name, -11).arg(key.meaning, -44);
            if (!key.fallback.isEmpty())
                line += QStringLiteral(" (default \"%1\")").arg(key.fallback);
            while (line.endsWith(u' '))
                line.chop(1);
            lines += line + u'\n';
        }
    }
    return lines;
}

// The table of keys in Markdown, as the README holds it.
QString KeyTable() {
    QString table = u"| key | set in | value | meaning | default when absent |\n"
                    "|---|---|---|---|---|\n"_s;
    for (const SettingKey& key : SettingKeyTable()) {
        const QString where = key.scope == SettingScope::Window       ? u"dat.ini"_s
                              : key.scope == SettingScope::Deployment ? u"dat.ini, policies"_s
                                                                      : u"policies"_s;
        table += QStringLiteral("| `%1` | %2 | %3 | %4 | %5 |\n")
                     .arg(key.name, where, key.type, key.meaning,
                          key.fallback.isEmpty() ? u"none"_s : u'`' + key.fallback + u'`');
    }
    return table;
}

int Keys(const Invocation&) {
    Out() << KeyTable();
    Out().flush();
    return Ok;
}

struct Option {
    const char* name;
    const char* value; // what its value is called ("N"); nullptr: it takes none
    const char* help;  // its lines under Options; nullptr: its command's own text tells
};

struct Command {
    const char* name;
    const char* usage;               // what follows the name
    int leastOperands, mostOperands; // mostOperands -1: no limit
    QList<Option> options;
    const char* help; // its lines under Commands
    int (*run)(const Invocation&);
};

const Option CodePage{"--codepage", "N",
                      "code page to write or read in: 874, 932, 936, 949, 950, 1250-1258\n"
                      "(default: the one Corvella picks on this machine, here %1)"};

const Option Policies{"--policies", "FOLDER",
                      "read the organisation's policies from FOLDER (its managed/ and\n"
                      "recommended/) instead of /etc/corvella: to see a policy before it is\n"
                      "rolled out"};

const QList<Command>& CommandTable() {
    static const QList<Command> table = {
        {"new",
         "FILE [--codepage N] [--force] KEY=VALUE...",
         2,
         -1,
         {CodePage, {"--force", nullptr, "let \"new\" replace an existing file"}},
         "write a new dat.ini with the given keys (refuses to replace a file without --force)",
         Commands::New},
        {"set",
         "FILE|DIR [--codepage N] [--policies FOLDER] KEY=VALUE...",
         2,
         -1,
         {CodePage, Policies},
         "set keys in a dat.ini (created when missing); every other line stays as it was. A key\n"
         "the organisation manages is refused, and nothing is written",
         Commands::Set},
        {"remove",
         "FILE KEY...",
         2,
         -1,
         {},
         "remove keys from a dat.ini; every other line stays as it was",
         Commands::Remove},
        {"check",
         "FILE|DIR [--codepage N] [--policies FOLDER]",
         1,
         1,
         {CodePage, Policies},
         "show each key as the program will see it, where its value comes from (the\n"
         "deployment, the organisation's recommended or managed policies, the default), and\n"
         "every problem it would hit",
         Commands::Check},
        {"keys",
         "",
         0,
         0,
         {},
         "show every key in one table: where it is set, what it takes, what it means and\n"
         "its default (the README's table is this)",
         Keys},
        {"site",
         "DIR [--program FOLDER] [--codepage N] [KEY=VALUE...]",
         1,
         -1,
         {CodePage,
          {"--program", "FOLDER",
           "\"site\": the program folder to link to (default: the one installed with\n"
           "this tool, here %3)"}},
         "make DIR a site of the installed program: a folder of its own (its dat.ini with\n"
         "the given keys, its skin, corvella-launch) with a link to the program that came\n"
         "with this tool (or the one in --program FOLDER), so that an upgrade of the program\n"
         "reaches the site at its next start. Run again, it links the site anew and sets\n"
         "the keys given",
         Commands::Site},
        {"install",
         "DIR [--icon FILE | --from-site] [--autostart]",
         1,
         1,
         {{"--icon", "FILE",
           "the menu entry's icon (PNG, SVG or XPM); the program's own icon by default"},
          {"--from-site", nullptr,
           "\"install\" takes the site's own icon (its web app manifest's, its icon links,\n"
           "its favicon: a scalable one, or the largest square one) and, for a deployment\n"
           "without a title, the manifest's name; asked of the site as the deployment\n"
           "reaches it (its proxy, its trusted certificates) and of no other host"},
          {"--autostart", nullptr, "\"install\" also starts the deployment at login, in the tray"}},
         "make the deployment in DIR (the folder of a corvella program or a site, and its\n"
         "dat.ini) an application of this user's desktop: a menu entry named after its\n"
         "title, with its own icon, that starts it in its own folder; with --autostart it\n"
         "also starts at login, in the tray",
         Commands::Install},
        {"uninstall", "DIR", 1, 1, {}, "remove what install wrote for DIR", Commands::Uninstall},
        {"list",
         "[--json]",
         0,
         0,
         {{"--json", nullptr,
           "\"list\": one JSON array for a fleet's inventory (README: \"Inventory\")"}},
         "show this user's deployments and the sites packaged for every user: folder,\n"
         "title, address, program, launcher, autostart, whether it runs, its storage, and\n"
         "storage left by a folder that is gone",
         Commands::List},
        {"package",
         "DIR [--autostart] [--version V] [--output FOLDER]",
         1,
         1,
         {{"--autostart", nullptr, nullptr},
          {"--version", "V", "\"package\": the package's version (default 1.0)"},
          {"--output", "FOLDER", "\"package\": where the .deb goes (default: here)"}},
         "build a Debian package of the site in DIR for every user of a machine: its\n"
         "dat.ini, skin, icon, inject/ and certificates/ in /usr/lib/corvella-sites/NAME\n"
         "(linked to the installed corvella package), a menu entry for every user and, with\n"
         "--autostart, a start at every user's login in the tray. Prints the .deb's path",
         Commands::Package},
        {"forget",
         "NAME",
         1,
         1,
         {},
         "remove what is left of the deployment NAME (as list shows it) whose folder is\n"
         "gone: its storage (cookies, sign-ins, cache), launcher and icons",
         Commands::Forget},
        {"trust",
         "DIR FILE | --client FILE | --list | --remove FINGERPRINT|NAME",
         1,
         2,
         {{"--client", "FILE", nullptr},
          {"--list", nullptr, nullptr},
          {"--remove", "FINGERPRINT|NAME", nullptr}},
         "let the deployment in DIR accept a server whose certificate the public authorities\n"
         "did not issue: FILE holds the server's own certificate or the certificate of the\n"
         "organisation's authority (PEM or DER); it is copied into DIR/certificates. Only an\n"
         "unknown issuer is forgiven: a wrong host name or an expired certificate stays\n"
         "refused. --client FILE keeps a client certificate with its key (PKCS#12 .p12/.pfx,\n"
         "or PEM with both) in DIR/certificates/client, offered to sites that ask for one; a\n"
         "key with a password is asked for once a run. --list shows both kinds, --remove\n"
         "takes one away by its SHA-256 fingerprint (as --list and the program's refusal page\n"
         "show it) or a client certificate by its file name",
         Commands::Trust},
        {"passwords",
         "DIR --list | --forget HOST",
         1,
         1,
         {{"--list", nullptr, nullptr}, {"--forget", "HOST", nullptr}},
         "the sign-ins the deployment in DIR keeps in the desktop's keyring: --list shows\n"
         "each origin and user name (never a password), --forget removes those of HOST",
         Commands::Passwords},
        {"inject",
         "DIR FILE | --list | --remove NAME",
         1,
         2,
         {{"--list", nullptr, nullptr}, {"--remove", "NAME", nullptr}},
         "keep a style (.css) or script (.js) of the deployment's own in DIR/inject: from its\n"
         "next start, styles apply and scripts run (in the page's world, when the document is\n"
         "ready, in name order) in every page of its site and its \"sites\", and nowhere else.\n"
         "--list shows them, --remove takes one away by its file name",
         Commands::Inject},
    };
    return table;
}

// "corvella-ini NAME USAGE", the command's name padded to `width`.
QString Synopsis(const Command& command, qsizetype width = 0) {
    QString line = u"corvella-ini "_s + QString::fromLatin1(command.name).leftJustified(width);
    if (*command.usage)
        line += u' ' + QLatin1String(command.usage);
    return line.trimmed();
}

QString UsageOf(const Command& command) {
    return QStringLiteral("usage: %1 (see --help)").arg(Synopsis(command));
}

// `label` in a column of `width` after two spaces (a longer one followed by two more), then
// `text`, whose later lines start under its first.
QString HelpEntry(const QString& label, qsizetype width, const char* text) {
    const QString indent = u'\n' + QString(2 + width, u' ');
    return u"  "_s + (label.size() < width ? label.leftJustified(width) : label + u"  "_s) +
           QString::fromUtf8(text).replace(u'\n', indent) + u'\n';
}

// The whole help: each command's synopsis, what it does and the options it takes, from the
// table, around the texts above.
QString Help(const QString& installed) {
    QString help = u"Usage:\n"_s;
    qsizetype widest = 0;
    for (const Command& command : CommandTable())
        widest = std::max(widest, QLatin1String(command.name).size());
    for (const Command& command : CommandTable())
        help += u"  "_s + Synopsis(command, widest) + u'\n';
    help += QString::fromUtf8(kAbout);
    for (const Command& command : CommandTable())
        help += HelpEntry(QLatin1String(command.name), 8, command.help);
    help += QString::fromUtf8(kKeys);
    // Each option once, where a command first takes it.
    QStringList told;
    for (const Command& command : CommandTable()) {
        for (const Option& option : command.options) {
            if (!option.help || told.contains(QLatin1String(option.name)))
                continue;
            told << QLatin1String(option.name);
            QString label = QLatin1String(option.name);
            if (option.value)
                label += u' ' + QLatin1String(option.value);
            help += HelpEntry(label, 14, option.help);
        }
    }
    help += QString::fromUtf8(kEnd);
    return help.arg(QString::number(AnsiCodePage()), KeyHelp(),
                    installed.isEmpty() ? u"none"_s : installed);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString installed = SiteFolder::InstalledProgram(ProgramFile::StarterFolder());
    const QString help = Help(installed);
    if (args.isEmpty() || args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        (args.isEmpty() ? Err() : Out()) << help;
        return args.isEmpty() ? Usage : Ok;
    }
    const QString name = args.takeFirst();
    const auto command =
        std::find_if(CommandTable().begin(), CommandTable().end(),
                     [&](const Command& c) { return name == QLatin1String(c.name); });
    if (command == CommandTable().end())
        return Fail(Usage, QStringLiteral("unknown command %1 (see --help)").arg(name));

    Invocation call;
    call.codePage = AnsiCodePage();
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(u"--")) {
            call.operands << args[i];
            continue;
        }
        const auto option =
            std::find_if(command->options.begin(), command->options.end(),
                         [&](const Option& o) { return args[i] == QLatin1String(o.name); });
        if (option == command->options.end())
            return Fail(
                Usage,
                QStringLiteral("%1 does not take %2; %3").arg(name, args[i], UsageOf(*command)));
        if (option->value && i + 1 >= args.size())
            return Fail(Usage,
                        QStringLiteral("%1 needs a value; %2").arg(args[i], UsageOf(*command)));
        const QString key = args[i];
        call.options.insert(key, option->value ? args[++i] : QString());
    }
    if (call.Has(u"--codepage"_s)) {
        bool ok = false;
        call.codePage = call.Value(u"--codepage"_s).toUInt(&ok);
        if (!ok || !CodePageCharset(call.codePage))
            return Fail(Usage,
                        QStringLiteral("unknown code page %1").arg(call.Value(u"--codepage"_s)));
    }
    const int given = static_cast<int>(call.operands.size());
    if (given < command->leastOperands ||
        (command->mostOperands >= 0 && given > command->mostOperands))
        return Fail(Usage, UsageOf(*command));
    return command->run(call);
}
