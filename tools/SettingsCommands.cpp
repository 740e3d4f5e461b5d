// corvella-ini's commands on a dat.ini: new, set, remove, check.

#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniFile.h"
#include "platform/literals/StringLiterals.h"
#include "settings/OrganisationPolicy.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "tools/Commands.h"
#include "tools/SettingsEditor.h"
#include "tools/ToolOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <unistd.h>

namespace {

// The settings file a command names: FILE itself, or DIR/dat.ini for a folder.
QString SettingsFileOf(const QString& operand) {
    // A path that does not exist is not a folder, so it is taken as the file itself: "shop" names
    // shop/dat.ini only once the folder shop is there.
    return QFileInfo(operand).isDir() ? operand + u"/dat.ini"_s : operand;
}

// The organisation's policies for the deployment of the settings file at `path`, whose bytes are
// `content`: those of the machine (owned by root), or with --policies those in the folder given
// (owned by root, or by the user who runs this and owns that folder: a preview of policies
// before they are rolled out). What was left out goes to standard error.
OrganisationPolicy PolicyFor(const Invocation& call, const QString& path,
                             const QByteArray& content) {
    // Without --policies the owner asked for is root (0). With it, the user's own id is passed
    // only when that user owns the folder given; a preview folder of anyone else still has to meet
    // the rule for root.
    const bool preview = call.Has(u"--policies"_s);
    const QString root = preview ? call.Value(u"--policies"_s) : OrganisationPolicy::Root();
    const unsigned me = getuid();
    const unsigned owner = preview && QFileInfo(root).ownerId() == me ? me : 0;
    const auto address =
        FindIniValue(IniFileText(content, call.codePage), SettingsSection.toString(),
                     WindowSetting(WindowKey::Address).name);
    // The stored address is encoded like every setting, so it is decoded before its host is taken.
    // Content without an address gives an empty host.
    const QString host = address ? QUrl(DecodeSetting(*address, call.codePage)).host() : QString();
    // The path is made absolute first so that a bare "dat.ini" works too: run in /srv/shop it
    // becomes /srv/shop/dat.ini, whose folder name is "shop".
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).fileName();
    QStringList problems;
    OrganisationPolicy policy = OrganisationPolicy::Read(root, host, folder, owner, &problems);
    for (const QString& problem : problems)
        Err() << "corvella-ini: policy: " << problem << '\n';
    // Flushed here so that the policy messages are out before the caller prints its own report or
    // error.
    Err().flush();
    return policy;
}

// A missing file reads as empty content and counts as success; false is kept for a file that is
// there and cannot be opened. A caller that must tell missing from empty checks for the file
// itself, as Check does.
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
    // The target is replaced by commit() alone. When opening or writing fails, the chain stops
    // before it and the temporary file is dropped, which leaves the old settings whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// New starts from empty content, Set and Remove from the file's bytes. New and Set take KEY=VALUE
// arguments, Remove takes bare keys.
enum class Edit { New, Set, Remove };

// The keys given after the file, applied to it as `edit` says.
int EditSettings(const Invocation& call, Edit edit) {
    // Needs at least one operand: first() may not be called on an empty list. The operands after
    // it are the keys.
    const QString path = SettingsFileOf(call.operands.first());
    const QStringList args = call.operands.mid(1);
    QByteArray content;
    QString error;
    // New does not read the old file, so with --force none of its keys survive.
    if (edit == Edit::New) {
        if (QFile::exists(path) && !call.Has(u"--force"_s))
            return Fail(Usage, QStringLiteral("%1 exists; use --force to replace it").arg(path));
    } else if (!ReadFile(path, content, error)) {
        return Fail(FileError, error);
    }
    // Keys and values are spliced in as single bytes, which would corrupt a file of two-byte
    // units, so such a file is refused before any edit. New passes, since its content is still
    // empty.
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF"))
        return Fail(FileError, QStringLiteral("%1 is a UTF-16 file; write a new one with "
                                              "\"corvella-ini new\"")
                                   .arg(path));
    const OrganisationPolicy policy = PolicyFor(call, path, content);
    // Each argument changes only `content` in memory, and the file is written once after the last
    // one. A bad third argument therefore leaves the file as it was, although the first two were
    // already applied here. A key given twice ends with its last value.
    for (const QString& arg : args) {
        // Splits at the first equals sign, so the value may hold more of them: KEY=a=b gives
        // "a=b". Without a sign the index is -1 and left() returns the whole argument; the test
        // below then refuses it, unless keys are being removed.
        const auto equals = arg.indexOf(u'=');
        const QString key = edit == Edit::Remove ? arg : arg.left(equals);
        if (!SettingKeys().contains(key) || (edit != Edit::Remove && equals < 0))
            return Fail(Usage, QStringLiteral("not a KEY%1: %2 (see --help)")
                                   .arg(edit == Edit::Remove ? u""_s : u"=VALUE"_s, arg));
        // A managed key may still be removed, which takes a value that does not hold out of the
        // file.
        if (const auto managed = policy.Managed(key); managed && edit != Edit::Remove)
            return Fail(Problems, QStringLiteral("%1 is managed by the organisation (%2 sets it "
                                                 "to \"%3\"): a deployment's value does not "
                                                 "hold; nothing was written")
                                      .arg(key, managed->file, managed->text));
        if (edit == Edit::Remove) {
            content = RemoveIniKey(content, key);
            continue;
        }
        const EncodeResult encoded = EncodeSetting(key, arg.mid(equals + 1), call.codePage);
        if (!encoded.error.isEmpty())
            return Fail(Problems, encoded.error + u"; nothing was written"_s);
        // The key was checked against SettingKeys() and the value is Base64, so neither can bring
        // a line break into the file.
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

// A file that does not exist yet counts as empty, so this creates it with its section.
int Set(const Invocation& call) {
    return EditSettings(call, Edit::Set);
}

int Remove(const Invocation& call) {
    return EditSettings(call, Edit::Remove);
}

// Prints the report to standard output and returns Problems when at least one printed key has a
// problem, so a script can go by the exit code alone.
int Check(const Invocation& call) {
    const QString path = SettingsFileOf(call.operands.first());
    QFile file(path);
    // Asked before ReadFile, which would take a missing file for an empty one and report plain
    // defaults.
    if (!file.exists())
        return Fail(Problems, QStringLiteral("%1 does not exist: the program warns "
                                             "\"配置文件不存在\" and ends")
                                  .arg(path));
    QByteArray content;
    QString error;
    if (!ReadFile(path, content, error))
        return Fail(FileError, error + u" (the program then uses every default)"_s);
    bool problems = false;
    const OrganisationPolicy policy = PolicyFor(call, path, content);
    Out() << path << " (code page " << call.codePage << ")\n";
    for (const SettingReport& r : CheckSettings(content, call.codePage, path, policy)) {
        // The organisation's own keys, when the organisation does not set them, are noise here.
        if (!r.present && r.source == SettingSource::Default &&
            FindSettingKey(r.key)->scope == SettingScope::Organisation)
            continue;
        Out() << "  " << r.key << ": ";
        // The source is tested before presence: for a value set by policy the line shows the value
        // that holds and the file it comes from, not the one stored in dat.ini.
        if (r.source == SettingSource::Managed || r.source == SettingSource::Recommended)
            Out() << '"' << r.effective << "\" (" << SourceName(r.source) << ", " << r.file << ')';
        else if (r.present)
            Out() << '"' << r.decoded << "\" (deployment)";
        else
            Out() << "absent, the program uses \"" << r.decoded << "\" (default)";
        Out() << '\n';
        // The line above showed the organisation's value, so the deployment's overridden one is
        // shown here.
        if (r.present && r.source == SettingSource::Managed)
            Out() << "    dat.ini's \"" << r.decoded << "\" does not hold: the key is managed\n";
        for (const QString& p : r.problems) {
            Out() << "    problem: " << p << '\n';
            problems = true;
        }
    }
    Out().flush();
    return problems ? Problems : Ok;
}

} // namespace Commands
