// keys: every key of the settings' table, where it is set, what it takes and means.
#include "platform/literals/StringLiterals.h"
#include "settings/SettingKeys.h"
#include "tools/Commands.h"
#include "tools/ToolOutput.h"

#include <QString>

namespace {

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

} // namespace

int Commands::Keys(const Invocation&) {
    Out() << KeyTable();
    Out().flush();
    return Ok;
}
