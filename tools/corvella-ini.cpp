// corvella-ini: writes and checks the dat.ini files that configure Corvella.

#include "platform/core/AnsiCodePage.h"
#include "settings/SettingKeys.h"
#include "tools/SettingsEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

enum ExitCode { Ok = 0, Problems = 1, Usage = 2, FileError = 3 };

const char* kHelp = R"(Usage:
  corvella-ini new    FILE [--codepage N] [--force] KEY=VALUE...
  corvella-ini set    FILE [--codepage N] KEY=VALUE...
  corvella-ini remove FILE KEY...
  corvella-ini check  FILE [--codepage N]

Writes and checks the dat.ini that configures Corvella. Put dat.ini in the same folder as the
corvella program. Each value is stored as Base64 of its text in an ANSI code page; the program
decodes it in the code page of its user's locale (936 when the locale names no language).

Commands:
  new     write a new dat.ini with the given keys (refuses to replace a file without --force)
  set     set keys in a dat.ini (created when missing); every other line stays as it was
  remove  remove keys from a dat.ini; every other line stays as it was
  check   show each key as the program will see it, and every problem it would hit

Keys:
%2
Options:
  --codepage N  code page to write or read in: 874, 932, 936, 949, 950, 1250-1258
                (default: the one Corvella picks on this machine, here %1)
  --force       let "new" replace an existing file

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    unsigned codePage = AnsiCodePage();
    bool force = false;
    const QString help = QString::fromUtf8(kHelp).arg(codePage).arg(KeyHelp());
    if (args.isEmpty() || args.contains(u"--help"_qs) || args.contains(u"-h"_qs)) {
        (args.isEmpty() ? Err() : Out()) << help;
        return args.isEmpty() ? Usage : Ok;
    }
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--force") {
            force = true;
            args.removeAt(i);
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
    if (args.size() < 2)
        return Fail(Usage, u"a command and a file are needed (see --help)"_qs);
    const QString command = args.takeFirst();
    const QString path = args.takeFirst();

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
