// corvella-ini: writes and checks the dat.ini files that configure Corvella, makes site
// folders and desktop launchers of deployments, lists them, keeps the certificates they trust
// and shows the sign-ins they keep. Here, the command line: the command named, its options as
// its row of the table takes them (CommandTable.cpp; any other is a usage error), its operands,
// and the command run with them.

#include "platform/core/AnsiCodePage.h"
#include "platform/literals/StringLiterals.h"
#include "platform/start/ProgramFile.h"
#include "tools/CommandTable.h"
#include "tools/Commands.h"
#include "tools/SiteFolder.h"
#include "tools/ToolHelp.h"
#include "tools/ToolOutput.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>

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
