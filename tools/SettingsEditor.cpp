/*
 * Turns setting texts into the Base64 stored in dat.ini, edits the file's bytes and reports on its
 * values. An edit runs through EncodeSetting and then SetIniKey, which trusts its caller to pass a
 * value fit for one line. Both editing functions return new bytes and leave their input alone, so
 * edits can be chained and written once. CheckSettings goes the other way: it decodes what is
 * stored, then resolves it against the policy.
 */
#include "tools/SettingsEditor.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniFile.h"
#include "platform/core/IniScanner.h"
#include "platform/literals/StringLiterals.h"
#include "settings/Base64.h"
#include "settings/EffectiveSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

// Exactly one of the two result fields is meant to be used: on failure base64 is empty and error
// starts with the key. The text is checked before it is converted, so the message about a wrong
// value comes first when both tests would fail.
EncodeResult EncodeSetting(const QString& key, const QString& text, unsigned codePage) {
    if (const QString problem = SettingProblem(key, text); !problem.isEmpty())
        return {{}, QStringLiteral("%1: %2").arg(key, problem)};
    const AnsiConversion ansi = DisplayToAnsi(text, codePage);
    if (ansi.unmappable) {
        // A full code point, not a UTF-16 unit, so that a character outside the basic plane is
        // shown whole. The number is padded to at least four hex digits: the euro sign gives
        // U+20ac, an emoji five digits.
        const char32_t c = *ansi.unmappable;
        return {{},
                QStringLiteral("%1: the character \"%2\" (U+%3) cannot be written in code page %4")
                    .arg(key, QString::fromUcs4(&c, 1))
                    .arg(static_cast<uint>(c), 4, 16, QChar(u'0'))
                    .arg(codePage)};
    }
    return {ansi.bytes.toBase64(), {}};
}

namespace {

using ByteScanner = IniScanner<QByteArrayView>;

// One CRLF anywhere makes the added lines end in CRLF. Empty content gets CRLF too, while a single
// line without a terminator gets a plain LF.
QByteArray LineEnding(const QByteArray& content) {
    return content.contains("\r\n") || (!content.contains('\n') && content.isEmpty())
               ? QByteArray("\r\n")
               : QByteArray("\n");
}

} // namespace

QByteArray SetIniKey(const QByteArray& content, const QString& key, const QByteArray& value) {
    // The line positions are byte offsets into `content`: `begin` to `end` is the line without its
    // terminator, and `next` is where the following line starts.
    const auto at = ByteScanner::Find(content, SettingsSection, key);
    const QByteArray eol = LineEnding(content);
    const QByteArray name = key.toLatin1();
    const QByteArrayView bytes(content);
    // The file's bytes with the entry put in, in one buffer.
    QByteArray out;
    out.reserve(content.size() + name.size() + value.size() + SettingsSection.size() + 8);
    auto entry = [&] { out.append(name).append('=').append(value); };
    if (at.key) {
        const auto& l = at.keyLine;
        // Only the text of the line is replaced. Its terminator lies after `end` and is copied
        // with the rest, so a file of mixed line endings stays as it was.
        out.append(bytes.first(l.begin));
        entry();
        out.append(bytes.sliced(l.end));
    } else if (at.section) {
        // A section without keys gets the entry right below its header.
        const auto& l = at.anyKey ? at.lastKeyLine : at.sectionLine;
        // The terminator goes before the entry here, and the file still ends without one:
        // "[config]\na=1" with b set to 2 becomes "[config]\na=1\nb=2".
        if (l.next == l.end) { // the last line has no terminator
            out.append(bytes.first(l.end)).append(eol);
            entry();
        } else {
            out.append(bytes.first(l.next));
            entry();
            out.append(eol).append(bytes.sliced(l.next));
        }
    } else {
        out.append(bytes);
        // Without this a header added to an unterminated last line would become part of that line.
        // Empty content needs no break and starts with the header.
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out.append(eol);
        out.append('[').append(SettingsSection.toLatin1()).append(']').append(eol);
        entry();
        out.append(eol);
    }
    return out;
}

QByteArray RemoveIniKey(const QByteArray& content, const QString& key) {
    // With one line gone the program would read the next one of the key in the section (a
    // duplicate): every such line goes, with its terminator. Taking lines out leaves the
    // section headers, so the section read stays the same.
    QByteArray out;
    out.reserve(content.size());
    // `kept` is the offset up to which the input is dealt with; the lines must come in file order.
    // In "[config]\na=1\nb=2\na=3\n" removing a copies bytes 0 to 9, skips to 13, copies 13 to 17
    // and skips to 21, leaving "[config]\nb=2\n".
    qsizetype kept = 0;
    for (const auto& line : ByteScanner::KeyLines(content, SettingsSection, key)) {
        out += QByteArrayView(content).sliced(kept, line.begin - kept);
        kept = line.next;
    }
    out += QByteArrayView(content).sliced(kept);
    return out;
}

QList<SettingReport> CheckSettings(const QByteArray& content, unsigned codePage,
                                   const QString& path, const OrganisationPolicy& policy) {
    const IniSectionValues values(IniFileText(content, codePage), SettingsSection.toString());
    QMap<QString, QString> decoded;
    QMap<QString, QStringList> problems;
    for (const QString& key : SettingKeys()) {
        const auto value = values.Value(key);
        // An absent key stays out of `decoded`; that is how the second loop tells it from one
        // stored with an empty value.
        if (!value)
            continue;
        bool garbled = false;
        // The text is kept even when it is garbled or its Base64 is malformed, since the report
        // shows what the program makes of it.
        decoded.insert(key, DecodeSetting(*value, codePage, &garbled));
        if (!Base64WellFormed(*value))
            problems[key] << QStringLiteral("the value is not well-formed Base64: it decodes to "
                                            "different bytes than its writer meant");
        if (garbled)
            problems[key] << QStringLiteral("the decoded bytes are not valid text in code page "
                                            "%1: the text shows garbled")
                                 .arg(codePage);
    }
    QList<SettingReport> reports;
    for (const EffectiveSetting& setting : ResolveSettings(decoded, path, policy)) {
        const SettingKey& key = *FindSettingKey(setting.key);
        SettingReport r;
        r.key = setting.key;
        r.present = decoded.contains(r.key);
        // The dereference holds because a key enters `decoded` only when `values` has it.
        r.raw = r.present ? *values.Value(r.key) : QString();
        r.decoded = r.present ? decoded.value(r.key) : setting.text;
        r.effective = setting.text;
        r.source = setting.source;
        r.file = setting.file;
        r.problems = problems.value(r.key);
        // dat.ini's value as the program parsed it; one of the window's design is read as it
        // is, and one of the others the program does not take is left out, or its wrong
        // entries are.
        if (const QString& problem = setting.own.problem; r.present && !problem.isEmpty()) {
            QString said = problem;
            if (key.scope != SettingScope::Window)
                said += setting.own.Taken() ? u"; the program leaves those out"_s
                                            : u"; the program leaves it out"_s;
            r.problems << said;
        }
        // Also reached for an absent key, whose `decoded` is then the resolved value.
        if (key.window == WindowKey::Address && r.decoded.isEmpty())
            r.problems << QStringLiteral("the address is empty: the window shows a blank page");
        reports << std::move(r);
    }
    return reports;
}
