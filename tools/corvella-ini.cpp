// corvella-ini: writes and checks the dat.ini files that configure Corvella, makes site
// folders and desktop launchers of deployments, lists them, keeps the certificates they trust
// and shows the sign-ins they keep. Each command takes its own options (the table below); any
// other is a usage error.

#include "platform/core/AnsiCodePage.h"
#include "settings/SettingKeys.h"
#include "tools/Commands.h"
#include "tools/SiteFolder.h"
#include "tools/ToolOutput.h"

#include <QCoreApplication>

namespace {

// main fills the markers with chained arg() calls: %1 is the code page, %2 the key list, %3 the
// program folder. The number decides, not the position, so %2 may stand first. A new percent sign
// followed by a digit in this text would be taken for a marker. The command lines here are
// separate from the usage strings in CommandTable, so a changed command needs both edited.
const char* kHelp = R"(Usage:
  corvella-ini new    FILE [--codepage N] [--force] KEY=VALUE...
  corvella-ini set    FILE [--codepage N] KEY=VALUE...
  corvella-ini remove FILE KEY...
  corvella-ini check  FILE [--codepage N]
  corvella-ini site   DIR [--program FOLDER] [--codepage N] KEY=VALUE...
  corvella-ini install   DIR [--icon FILE | --from-site] [--autostart]
  corvella-ini uninstall DIR
  corvella-ini list
  corvella-ini forget NAME
  corvella-ini trust  DIR FILE | --client FILE | --list | --remove FINGERPRINT|NAME
  corvella-ini passwords DIR --list | --forget HOST
  corvella-ini inject DIR FILE | --list | --remove NAME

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
  passwords  the sign-ins the deployment in DIR keeps in the desktop's keyring: --list shows
          each origin and user name (never a password), --forget removes those of HOST
  inject  keep a style (.css) or script (.js) of the deployment's own in DIR/inject: from its
          next start, styles apply and scripts run (in the page's world, when the document is
          ready, in name order) in every page of its site and its "sites", and nowhere else.
          --list shows them, --remove takes one away by its file name

Keys:
%2
Options (each command takes only those its line above shows):
  --codepage N  code page to write or read in: 874, 932, 936, 949, 950, 1250-1258
                (default: the one Corvella picks on this machine, here %1)
  --force       let "new" replace an existing file
  --icon FILE   the menu entry's icon (PNG, SVG or XPM); the program's own icon by default
  --from-site   "install" takes the site's own icon (its web app manifest's, its icon links,
                its favicon: a scalable one, or the largest square one) and, for a deployment
                without a title, the manifest's name; asked of the site as the deployment
                reaches it (its proxy, its trusted certificates) and of no other host
  --autostart   "install" also starts the deployment at login, in the tray
  --program FOLDER  "site": the program folder to link to (default: the one installed with
                this tool, here %3)

Exit status: 0 success; 1 check found problems, or a value cannot be written in the code page;
2 wrong usage; 3 a file cannot be read or written.

Example:
  corvella-ini new dat.ini title="My site" width=1024 height=768 u=https://example.org/
)";

// One line a key: name, meaning and default, from the settings' own table.
QString KeyHelp() {
    QString lines;
    for (const SettingKey& key : SettingKeyTable()) {
        // Negative widths pad on the right, which lines up the columns: a name takes at least 7
        // characters and a meaning at least 48. Longer texts are not cut; they push the rest of
        // the line along.
        QString line = QStringLiteral("  %1 %2").arg(key.name, -7).arg(key.meaning, -48);
        if (!key.fallback.isEmpty())
            line += QStringLiteral(" (default \"%1\")").arg(key.fallback);
        // A key without a default would otherwise end in the padding of its meaning.
        while (line.endsWith(u' '))
            line.chop(1);
        lines += line + u'\n';
    }
    return lines;
}

// The name includes its leading dashes, since main compares it with the whole argument. With
// takesValue set, the argument after it is consumed as its value.
struct Option {
    const char* name;
    bool takesValue;
};

// One row of the command table: main finds it by name, parses the arguments against it and then
// calls run. A new command needs a row here to be reachable.
struct Command {
    const char* name;
    const char* usage;               // what follows the name
    // The file or folder counts as an operand, as does each KEY=VALUE.
    int leastOperands, mostOperands; // mostOperands -1: no limit
    QList<Option> options;
    // Called once the options and the operand count fit this row; the result becomes the exit
    // status. Choices the row cannot express, such as one of several options, are left to the
    // command, as Trust does by counting its ways.
    int (*run)(const Invocation&);
};

// Shared by the rows of new, set, check and site, the commands that read or write encoded values.
const Option CodePage{"--codepage", true};

const QList<Command>& CommandTable() {
    // Built at the first call and returned by reference. main calls this function separately for
    // begin() and end(), and the iterators are comparable only because both come from the same
    // list. "new" needs at least 2 operands, its file and one key, while "site" takes a folder
    // alone, so that a site can be linked anew without changing keys. "trust" has a range of 1 to
    // 2 because its file is replaced by an option in the other forms.
    static const QList<Command> table = {
        {"new",
         "FILE [--codepage N] [--force] KEY=VALUE...",
         2,
         -1,
         {CodePage, {"--force", false}},
         Commands::New},
        {"set", "FILE [--codepage N] KEY=VALUE...", 2, -1, {CodePage}, Commands::Set},
        {"remove", "FILE KEY...", 2, -1, {}, Commands::Remove},
        {"check", "FILE [--codepage N]", 1, 1, {CodePage}, Commands::Check},
        {"site",
         "DIR [--program FOLDER] [--codepage N] [KEY=VALUE...]",
         1,
         -1,
         {CodePage, {"--program", true}},
         Commands::Site},
        {"install",
         "DIR [--icon FILE | --from-site] [--autostart]",
         1,
         1,
         {{"--icon", true}, {"--from-site", false}, {"--autostart", false}},
         Commands::Install},
        {"uninstall", "DIR", 1, 1, {}, Commands::Uninstall},
        {"list", "", 0, 0, {}, Commands::List},
        {"forget", "NAME", 1, 1, {}, Commands::Forget},
        {"trust",
         "DIR FILE | --client FILE | --list | --remove FINGERPRINT|NAME",
         1,
         2,
         {{"--client", true}, {"--list", false}, {"--remove", true}},
         Commands::Trust},
        {"passwords",
         "DIR --list | --forget HOST",
         1,
         1,
         {{"--list", false}, {"--forget", true}},
         Commands::Passwords},
        {"inject",
         "DIR FILE | --list | --remove NAME",
         1,
         2,
         {{"--list", false}, {"--remove", true}},
         Commands::Inject},
    };
    return table;
}

QString UsageOf(const Command& command) {
    // "list" has no usage text, which leaves two spaces in "corvella-ini list  (see --help)"; the
    // replace folds them into one.
    return QStringLiteral("usage: corvella-ini %1 %2 (see --help)")
        .arg(QLatin1String(command.name), QLatin1String(command.usage))
        .replace(u"  "_qs, u" "_qs);
}

} // namespace

int main(int argc, char** argv) {
    // Must come first: applicationDirPath() below needs the application object.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString installed = SiteFolder::InstalledProgram(QCoreApplication::applicationDirPath());
    // Each arg() fills the lowest marker left, so the order of the calls has to follow the
    // numbers. The folder goes in last, so a percent sign in its path is not taken for a marker.
    const QString help = QString::fromUtf8(kHelp)
                             .arg(AnsiCodePage())
                             .arg(KeyHelp())
                             .arg(installed.isEmpty() ? u"none"_qs : installed);
    // Help is looked for before any parsing, so it wins wherever it stands, even after an unknown
    // command. Asked for, it goes to standard output with Ok; with no arguments at all, the same
    // text goes to standard error with Usage.
    if (args.isEmpty() || args.contains(u"--help"_qs) || args.contains(u"-h"_qs)) {
        (args.isEmpty() ? Err() : Out()) << help;
        return args.isEmpty() ? Usage : Ok;
    }
    // The command has to be the first argument: "--force new" fails as an unknown command
    // "--force". After this, args holds only operands and options.
    const QString name = args.takeFirst();
    const auto command =
        std::find_if(CommandTable().begin(), CommandTable().end(),
                     [&](const Command& c) { return name == QLatin1String(c.name); });
    if (command == CommandTable().end())
        return Fail(Usage, QStringLiteral("unknown command %1 (see --help)").arg(name));

    Invocation call;
    // The default for this machine, replaced below when --codepage is given.
    call.codePage = AnsiCodePage();
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Options and operands may be mixed. "dat.ini --codepage 932 title=A" gives the operands
        // dat.ini and title=A, and the option --codepage with 932. An argument with a single dash
        // is an operand, and a bare "--" is looked up as an option and refused.
        if (!args[i].startsWith(u"--")) {
            call.operands << args[i];
            continue;
        }
        // Only the options of this command are searched, so one that belongs to another command is
        // an error here instead of being ignored.
        const auto option =
            std::find_if(command->options.begin(), command->options.end(),
                         [&](const Option& o) { return args[i] == QLatin1String(o.name); });
        if (option == command->options.end())
            return Fail(
                Usage,
                QStringLiteral("%1 does not take %2; %3").arg(name, args[i], UsageOf(*command)));
        // A value counts as missing only at the end of the arguments; otherwise whatever follows
        // is taken, even if it starts with dashes.
        if (option->takesValue && i + 1 >= args.size())
            return Fail(Usage,
                        QStringLiteral("%1 needs a value; %2").arg(args[i], UsageOf(*command)));
        // Copied before the index moves: with args[i] and args[++i] in one call, the order of
        // evaluation would not be fixed. An option without a value is stored with an empty string,
        // so its presence is what counts.
        const QString key = args[i];
        call.options.insert(key, option->takesValue ? args[++i] : QString());
    }
    if (call.Has(u"--codepage"_qs)) {
        bool ok = false;
        // toUInt clears ok for text that is no number, and CodePageCharset then rejects numbers it
        // has no charset for. Testing here means the commands that take the option do not each
        // have to.
        call.codePage = call.Value(u"--codepage"_qs).toUInt(&ok);
        if (!ok || !CodePageCharset(call.codePage))
            return Fail(Usage,
                        QStringLiteral("unknown code page %1").arg(call.Value(u"--codepage"_qs)));
    }
    const int given = static_cast<int>(call.operands.size());
    // Counted after the whole line is parsed, since operands may follow options. "list x" has 1
    // where 0 is the most, so it fails; a most of -1 skips the upper test, which lets "set" take
    // any number of keys.
    if (given < command->leastOperands ||
        (command->mostOperands >= 0 && given > command->mostOperands))
        return Fail(Usage, UsageOf(*command));
    return command->run(call);
}
