/*
 * Holds the command line of corvella-ini as data: one row for each command, with the operands and
 * options it takes, its help lines and the function in Commands that runs it. The two options that
 * several commands share stand above the table as constants and are copied into their rows.
 * Nothing here parses or prints: the table is handed out read-only, and a row's run pointer is
 * called with the Invocation made from the arguments. A new command needs its row here and its
 * function declared in Commands.h.
 */
#include "tools/CommandTable.h"

namespace {

// Shared by new, set, check and site. The %1 is a numbered place for the code page picked on this
// machine, as %3 in the text of --program is one for a folder. The text is a plain literal and is
// not filled in here, so these numbers have to agree with the values put in where the help is
// made.
const Option CodePage{"--codepage", "N",
                      "code page to write or read in: 874, 932, 936, 949, 950, 1250-1258\n"
                      "(default: the one Corvella picks on this machine, here %1)"};

// Shared by set and check, the two commands whose rows offer a policy folder. The row of site
// leaves it out although Site ends in a call of Set, so a Set reached that way runs without this
// option.
const Option Policies{"--policies", "FOLDER",
                      "read the organisation's policies from FOLDER (its managed/ and\n"
                      "recommended/) instead of /etc/corvella: to see a policy before it is\n"
                      "rolled out"};

} // namespace

// Builds the table at the first call and hands out the same list at each later one. C++ makes the
// initialisation of a local static thread-safe, and the two constants above hold only pointers to
// literals, so they are ready even for a call made before main.
const QList<Command>& CommandTable() {
    // The braces fill Command by position: name, usage, least and most operands, options, help,
    // run. Several of these are const char*, so two swapped texts still compile. The counts cover
    // operands only, not options or their values: "trust DIR FILE" has two, while "trust DIR
    // --client FILE" has one, since FILE belongs to the option, hence 1 to 2. "new" asks for 2
    // with no upper limit: the file and at least one KEY=VALUE. An option with a null help text is
    // explained elsewhere, as package's --autostart is in its command's own lines.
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
         Commands::Keys},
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
           "its favicon: a scalable one, or the largest square one), its manifest's shortcuts\n"
           "of the deployment's own sites as the menu entry's actions and, for a deployment\n"
           "without a title, the manifest's name; asked of the site as the deployment\n"
           "reaches it (its proxy, its trusted certificates) and of no other host"},
          {"--autostart", nullptr, "\"install\" also starts the deployment at login, in the tray"}},
         "make the deployment in DIR (the folder of a corvella program or a site, and its\n"
         "dat.ini) an application of this user's desktop: a menu entry named after its\n"
         "title, with its own icon, that starts it in its own folder; with --autostart it\n"
         "also starts at login, in the tray",
         Commands::Install},
        {"uninstall",
         "DIR",
         1,
         1,
         {},
         "remove what install wrote for DIR, and take it out of the desktop's defaults for\n"
         "the links its site handles",
         Commands::Uninstall},
        {"list",
         "[--json]",
         0,
         0,
         {{"--json", nullptr,
           "\"list\": one JSON array for a fleet's inventory (README: \"Inventory\")"}},
         "show this user's deployments and the sites packaged for every user: folder,\n"
         "title, address, program, launcher, autostart, whether it runs, its storage, the\n"
         "links its site handles, and storage left by a folder that is gone",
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
         "(linked to the installed corvella package), a menu entry for every user (with the\n"
         "shortcuts \"install --from-site\" gave yours) and, with --autostart, a start at\n"
         "every user's login in the tray. Prints the .deb's path",
         Commands::Package},
        {"forget",
         "NAME",
         1,
         1,
         {},
         "remove what is left of the deployment NAME (as list shows it) whose folder is\n"
         "gone: its storage (cookies, sign-ins, cache), launcher and icons, and its place\n"
         "among the desktop's defaults for links",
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
    // The list lives until the program ends, so a caller may keep a reference or a pointer to a
    // row for the whole run.
    return table;
}
