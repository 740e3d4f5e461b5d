// The command line: --help, what each command takes and refuses, and the commands and keys
// the guides name.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Holds the tool's command line against its own help and against the guides. Wrong arguments must
// give exit code 2, a message that names the problem, and no change to the folder or the home
// folder. The help text is taken apart to learn which options each command claims, and the tool is
// then run with all of them to see whether it agrees. Finally the guides are searched for commands
// and keys, which are looked up in the output of --help and keys.
class TestIniUsage : public QObject {
    Q_OBJECT
  private slots:
    void usageErrors_data();
    void usageErrors();
    void helpShowsEachCommand_data();
    void helpShowsEachCommand();
    void guidesNameWhatExists_data();
    void guidesNameWhatExists();
};

void TestIniUsage::usageErrors_data() {
    // The arguments, with DIR for a folder that holds a dat.ini; what the message names.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("check --icon") << QStringList{u"check"_s, u"DIR/dat.ini"_s, u"--icon"_s,
                                                 u"x.png"_s}
                                  << "check does not take --icon";
    QTest::newRow("install --force")
        << QStringList{u"install"_s, u"DIR"_s, u"--force"_s} << "install does not take --force";
    QTest::newRow("set --program")
        << QStringList{u"set"_s, u"DIR/dat.ini"_s, u"--program"_s, u"DIR"_s, u"title=x"_s}
        << "set does not take --program";
    QTest::newRow("remove --codepage")
        << QStringList{u"remove"_s, u"DIR/dat.ini"_s, u"--codepage"_s, u"936"_s, u"title"_s}
        << "remove does not take --codepage";
    // list needs no folder, so the option alone is what makes this row an error.
    QTest::newRow("list --autostart")
        << QStringList{u"list"_s, u"--autostart"_s} << "list does not take --autostart";
    QTest::newRow("trust --icon") << QStringList{u"trust"_s, u"DIR"_s, u"--icon"_s, u"x"_s}
                                  << "trust does not take --icon";
    QTest::newRow("trust two ways at once")
        << QStringList{u"trust"_s, u"DIR"_s, u"--list"_s, u"--remove"_s, u"AB"_s}
        << "trust takes a folder and a file";
    QTest::newRow("passwords, neither way")
        << QStringList{u"passwords"_s, u"DIR"_s} << "passwords takes --list or --forget HOST";
    QTest::newRow("passwords, both ways")
        << QStringList{u"passwords"_s, u"DIR"_s, u"--list"_s, u"--forget"_s, u"x"_s}
        << "passwords takes --list or --forget HOST";
    QTest::newRow("set without keys")
        << QStringList{u"set"_s, u"DIR/dat.ini"_s} << "usage: corvella-ini set FILE";
    QTest::newRow("install two folders")
        << QStringList{u"install"_s, u"DIR"_s, u"DIR"_s} << "usage: corvella-ini install DIR";
    // --codepage stands last with nothing after it. The rest of the command is valid, so a tool
    // that ignored the option would create other.ini and show up in the folder's listing.
    QTest::newRow("an option without its value")
        << QStringList{u"new"_s, u"DIR/other.ini"_s, u"title=x"_s, u"--codepage"_s}
        << "--codepage needs a value";
    QTest::newRow("an unknown command")
        << QStringList{u"make"_s, u"DIR"_s} << "unknown command make";
}

// A command takes its own options and operands; anything else is a usage error (2) that
// changes nothing.
void TestIniUsage::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir home, dir;
    WriteAll(dir.filePath(u"dat.ini"_s), "[config]\ntitle=TXkgU2l0ZQ==\n");
    // Replaces DIR inside an argument as well as where it is the whole of one, so "DIR/dat.ini"
    // becomes the path of the file written above.
    for (QString& argument : arguments)
        argument.replace(u"DIR"_s, dir.path());
    const QStringList before = Listing(dir.path());
    QString output;
    QCOMPARE(RunTool(arguments, &output, home.path()), 2);
    QVERIFY2(output.contains(message), qPrintable(output));
    QCOMPARE(Listing(dir.path()), before);
    QCOMPARE(ReadAll(dir.filePath(u"dat.ini"_s)), QByteArray("[config]\ntitle=TXkgU2l0ZQ==\n"));
    // The home folder handed to the tool starts empty and must stay so, which shows that a refused
    // install or list left nothing there.
    QCOMPARE(Listing(home.path()), QStringList());
}

// The options of a row must be in alphabetical order, because the test sorts what it finds in the
// synopsis before it compares the two lists.
void TestIniUsage::helpShowsEachCommand_data() {
    // A command and the options it takes.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("new") << "new" << QStringList{u"--codepage"_s, u"--force"_s};
    QTest::newRow("set") << "set" << QStringList{u"--codepage"_s, u"--policies"_s};
    QTest::newRow("remove") << "remove" << QStringList();
    QTest::newRow("check") << "check" << QStringList{u"--codepage"_s, u"--policies"_s};
    QTest::newRow("keys") << "keys" << QStringList();
    QTest::newRow("package") << "package"
                             << QStringList{u"--autostart"_s, u"--output"_s, u"--version"_s};
    QTest::newRow("site") << "site" << QStringList{u"--codepage"_s, u"--program"_s};
    QTest::newRow("install") << "install"
                             << QStringList{u"--autostart"_s, u"--from-site"_s, u"--icon"_s};
    QTest::newRow("uninstall") << "uninstall" << QStringList();
    QTest::newRow("list") << "list" << QStringList{u"--json"_s};
    QTest::newRow("forget") << "forget" << QStringList();
    QTest::newRow("trust") << "trust" << QStringList{u"--client"_s, u"--list"_s, u"--remove"_s};
    QTest::newRow("passwords") << "passwords" << QStringList{u"--forget"_s, u"--list"_s};
    QTest::newRow("inject") << "inject" << QStringList{u"--list"_s, u"--remove"_s};
}

// --help gives every command a synopsis line naming the options it takes and a line under
// Commands; the command takes those options, refuses every other one a synopsis names, and
// its refusal shows the same synopsis.
void TestIniUsage::helpShowsEachCommand() {
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QString help;
    QCOMPARE(RunTool({u"--help"_s}, &help), 0);
    QVERIFY2(help.startsWith(u"Usage:\n"_s), qPrintable(help));
    // The synopses are the first paragraph of the help, up to the first blank line.
    const QString synopses = help.section(u"\n\n"_s, 0, 0);
    QString synopsis;
    for (const QString& line : synopses.split(u'\n')) {
        const QString words = line.simplified();
        // Matches the command as a whole word, either ending the line or followed by a blank, so a
        // longer command that begins with the same letters is not taken for it.
        if (words == u"corvella-ini "_s + command ||
            words.startsWith(u"corvella-ini "_s + command + u' '))
            synopsis = words;
    }
    QVERIFY2(!synopsis.isEmpty(), qPrintable(synopses));
    const QRegularExpression optionName(u"--[a-z-]+"_s);
    QStringList named;
    for (const QRegularExpressionMatch& match : optionName.globalMatch(synopsis))
        named << match.captured();
    named.removeDuplicates();
    named.sort();
    // An exact comparison: an option that appears in the help but not in the row fails the test,
    // and so does the reverse.
    QCOMPARE(named, options);
    const QString commands = help.section(u"\nCommands:\n"_s, 1).section(u"\n\n"_s, 0, 0);
    QVERIFY2(commands.contains(QRegularExpression(
                 u"(^|\n)  "_s + QRegularExpression::escape(command) + u" +\\S"_s)),
             qPrintable(commands));

    // Collects the options of all commands, not just this one's, and adds one that none of them
    // knows. Each is then tried on this command.
    QStringList tried{u"--unknown"_s};
    for (const QRegularExpressionMatch& match : optionName.globalMatch(synopses))
        tried << match.captured();
    tried.removeDuplicates();
    QTemporaryDir home;
    for (const QString& option : std::as_const(tried)) {
        QString output;
        // "list --json" is a whole command; every other one here lacks its operands.
        if (command == u"list" && options.contains(option)) {
            QCOMPARE(RunTool({command, option}, &output, home.path()), 0);
            continue;
        }
        // Operands are left out on purpose, so a known option fails too, with the same exit code 2
        // and without doing anything. The two cases differ in the message alone.
        QCOMPARE(RunTool({command, option}, &output, home.path()), 2);
        const QString refusal = command + u" does not take "_s + option + u"; usage: "_s +
                                synopsis + u" (see --help)"_s;
        // Checks both directions at once: the refusal must appear for an option the command does
        // not take and must be missing for one it does. It also has to win over the complaint
        // about missing operands.
        QVERIFY2(output.contains(refusal) == !options.contains(option),
                 qPrintable(option + u": "_s + output));
    }
    QCOMPARE(Listing(home.path()), QStringList());
}

void TestIniUsage::guidesNameWhatExists_data() {
    QTest::addColumn<QString>("guide");
    QTest::newRow("README") << "README.md";
    QTest::newRow("the Chinese guide") << "docs/README.zh_CN.md";
}

// Every "corvella-ini COMMAND" and every `key` of a settings line the guides name is one the
// tool knows.
void TestIniUsage::guidesNameWhatExists() {
    QFETCH(QString, guide);
    const QString text =
        QString::fromUtf8(ReadAll(QStringLiteral(CORVELLA_SOURCE_DIR "/") + guide));
    QVERIFY(!text.isEmpty());
    QString help, keys;
    QCOMPARE(RunTool({u"--help"_s}, &help), 0);
    QCOMPARE(RunTool({u"keys"_s}, &keys), 0);
    const QString synopses = help.section(u"\n\n"_s, 0, 0);
    // Takes lower-case words only, so a mention such as "corvella-ini --help" is passed over and
    // not mistaken for a command.
    const QRegularExpression command(u"corvella-ini ([a-z]+)"_s);
    int commands = 0;
    for (const QRegularExpressionMatch& m : command.globalMatch(text)) {
        ++commands;
        // section() drops the line break after the last synopsis, so one is put back; without it a
        // command that ends that line would not be found. The blank or line break in the pattern
        // keeps a cut-off name like "instal" from passing as install.
        QVERIFY2((synopses + u'\n')
                     .contains(QRegularExpression(u"corvella-ini "_s + m.captured(1) + u"[ \n]"_s)),
                 qPrintable(m.captured(0)));
    }
    // The keys in the policy examples (key=value lines of an ini block).
    const QRegularExpression line(u"^([a-z0-9]+)=[^\n]*$"_s, QRegularExpression::MultilineOption);
    // The pattern is applied line by line and takes a lower-case name directly followed by an
    // equals sign. For a line title=Mail the table of keys must hold the cell "| `title` |".
    int settings = 0;
    for (const QRegularExpressionMatch& m : line.globalMatch(text)) {
        ++settings;
        QVERIFY2(keys.contains(u"| `"_s + m.captured(1) + u"` |"_s), qPrintable(m.captured(0)));
    }
    // Without a lower bound the loops would pass on a guide in which the patterns match nothing.
    // At least four commands and four settings lines have to be found.
    QVERIFY(commands > 3 && settings > 3);
}

CORVELLA_TOOL_TEST_MAIN(TestIniUsage)
#include "tst_ini_usage.moc"
