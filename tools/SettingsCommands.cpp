// corvella-ini's commands on a dat.ini: new, set, remove, check.

#include "platform/start/StringLiterals.h"
#include "settings/SettingKeys.h"
#include "tools/Commands.h"
#include "tools/SettingsEditor.h"
#include "tools/ToolOutput.h"

#include <QFile>
#include <QSaveFile>

namespace {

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

enum class Edit { New, Set, Remove };

// The keys given after the file, applied to it as `edit` says.
int EditSettings(const Invocation& call, Edit edit) {
    const QString path = call.operands.first();
    const QStringList args = call.operands.mid(1);
    QByteArray content;
    QString error;
    if (edit == Edit::New) {
        if (QFile::exists(path) && !call.Has(u"--force"_s))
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
        const QString key = edit == Edit::Remove ? arg : arg.left(equals);
        if (!SettingKeys().contains(key) || (edit != Edit::Remove && equals < 0))
            return Fail(Usage, QStringLiteral("not a KEY%1: %2 (see --help)")
                                   .arg(edit == Edit::Remove ? u""_s : u"=VALUE"_s, arg));
        if (edit == Edit::Remove) {
            content = RemoveIniKey(content, key);
            continue;
        }
        const EncodeResult encoded = EncodeSetting(key, arg.mid(equals + 1), call.codePage);
        if (!encoded.error.isEmpty())
            return Fail(Problems, encoded.error + u"; nothing was written"_s);
        content = SetIniKey(content, key, encoded.base64);
    }
    if (!WriteFile(path, content, error))
        return Fail(FileError, error);
    return Ok;
}

} // namespace

namespace Commands {

int New(const Invocation& call) {
    return EditSettings(call, Edit::New);
}

int Set(const Invocation& call) {
    return EditSettings(call, Edit::Set);
}

int Remove(const Invocation& call) {
    return EditSettings(call, Edit::Remove);
}

int Check(const Invocation& call) {
    const QString path = call.operands.first();
    QFile file(path);
    if (!file.exists())
        return Fail(Problems, QStringLiteral("%1 does not exist: the program warns "
                                             "\"配置文件不存在\" and ends")
                                  .arg(path));
    QByteArray content;
    QString error;
    if (!ReadFile(path, content, error))
        return Fail(FileError, error + u" (the program then uses every default)"_s);
    bool problems = false;
    Out() << path << " (code page " << call.codePage << ")\n";
    for (const SettingReport& r : CheckSettings(content, call.codePage)) {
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

} // namespace Commands
