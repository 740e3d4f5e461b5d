#include "tools/ToolHelp.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/literals/StringLiterals.h"
#include "settings/OrganisationPolicy.h"
#include "settings/SettingKeys.h"

#include <QStringList>

#include <algorithm>

namespace {

// The help's text around what the table of commands (CommandTable.cpp) gives: %1 stands for the
// code page the program picks here, %2 for the keys and %3 for the installed program, in the
// table's texts as well.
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

// `label` in a column of `width` after two spaces (a longer one followed by two more), then
// `text`, whose later lines start under its first.
QString HelpEntry(const QString& label, qsizetype width, const char* text) {
    const QString indent = u'\n' + QString(2 + width, u' ');
    return u"  "_s + (label.size() < width ? label.leftJustified(width) : label + u"  "_s) +
           QString::fromUtf8(text).replace(u'\n', indent) + u'\n';
}

} // namespace

QString Synopsis(const Command& command, qsizetype width) {
    QString line = u"corvella-ini "_s + QString::fromLatin1(command.name).leftJustified(width);
    if (*command.usage)
        line += u' ' + QLatin1String(command.usage);
    return line.trimmed();
}

QString UsageOf(const Command& command) {
    return QStringLiteral("usage: %1 (see --help)").arg(Synopsis(command));
}

// From the table of commands, around the texts above.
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
