#include "tools/SettingsEditor.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniFile.h"
#include "platform/core/IniScanner.h"
#include "platform/core/StrToInt.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/ProxySetting.h"
#include "platform/network/SiteRule.h"
#include "platform/network/UserAgent.h"
#include "platform/start/StringLiterals.h"
#include "settings/Base64.h"
#include "settings/SessionSetting.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/ZoomSetting.h"

namespace {

// Whether `text` is absent or, trimmed and in lower case, one of `words`.
bool AbsentOrOneOf(const QString& text, const QStringList& words) {
    const QString word = text.trimmed().toLower();
    return word.isEmpty() || words.contains(word);
}

// The entries of a host list that are not host names, and how to write them; empty for none.
QString NotHostNames(const QStringList& rejected, QStringView examples) {
    if (rejected.isEmpty())
        return {};
    return QStringLiteral("not host names: %1 (write names such as %2, separated by commas)")
        .arg(rejected.join(u", "_s), examples);
}

} // namespace

QString ValueProblem(const QString& key, const QString& text) {
    QString error;
    QStringList rejected;
    if (key == u"proxy") {
        ProxySetting::Parse(text, &error);
        return error;
    }
    if (key == u"zoom") {
        ZoomSetting::Parse(text, &error);
        return error;
    }
    if (key == u"counter" && !AbsentOrOneOf(text, {u"0"_s, u"1"_s}))
        return QStringLiteral("\"%1\" is neither 1 (show the unread count) nor 0").arg(text);
    if (key == u"passwords" && !AbsentOrOneOf(text, {u"0"_s, u"1"_s}))
        return QStringLiteral("\"%1\" is neither 0 (keep no passwords) nor 1").arg(text);
    if (key == u"colors" && !AbsentOrOneOf(text, {u"dark"_s, u"light"_s, u"desktop"_s}))
        return QStringLiteral("\"%1\" is none of dark, light and desktop").arg(text);
    if (key == u"sites") {
        SiteRule::ParseHosts(text, &rejected);
        return NotHostNames(rejected, u"idp.example.org");
    }
    if (key == u"negotiate") {
        NegotiateHosts::Parse(text, &rejected);
        return NotHostNames(rejected, u"intranet or *.corp.example");
    }
    if (key == u"session")
        return SessionSetting::Problem(text);
    if (key == u"agent")
        return UserAgent::Problem(text);
    return {};
}

EncodeResult EncodeSetting(const QString& key, const QString& text, unsigned codePage) {
    if (const QString problem = ValueProblem(key, text); !problem.isEmpty())
        return {{}, QStringLiteral("%1: %2").arg(key, problem)};
    const AnsiConversion ansi = DisplayToAnsi(text, codePage);
    if (ansi.unmappable) {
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

QByteArray LineEnding(const QByteArray& content) {
    return content.contains("\r\n") || (!content.contains('\n') && content.isEmpty())
               ? QByteArray("\r\n")
               : QByteArray("\n");
}

} // namespace

QByteArray SetIniKey(const QByteArray& content, const QString& key, const QByteArray& value) {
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
        out.append(bytes.first(l.begin));
        entry();
        out.append(bytes.sliced(l.end));
    } else if (at.section) {
        const auto& l = at.anyKey ? at.lastKeyLine : at.sectionLine;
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
    qsizetype kept = 0;
    for (const auto& line : ByteScanner::KeyLines(content, SettingsSection, key)) {
        out += QByteArrayView(content).sliced(kept, line.begin - kept);
        kept = line.next;
    }
    out += QByteArrayView(content).sliced(kept);
    return out;
}

QList<SettingReport> CheckSettings(const QByteArray& content, unsigned codePage) {
    const IniSectionValues values(IniFileText(content, codePage), SettingsSection.toString());
    QList<SettingReport> reports;
    reports.reserve(SettingKeys().size());
    for (const QString& key : SettingKeys()) {
        SettingReport r;
        r.key = key;
        const auto value = values.Value(key);
        r.present = value.has_value();
        if (!r.present) {
            r.decoded = SettingDefault(key);
        } else {
            r.raw = *value;
            bool garbled = false;
            r.decoded = DecodeSetting(*value, codePage, &garbled);
            if (!Base64WellFormed(*value))
                r.problems << QStringLiteral("the value is not well-formed Base64: it decodes to "
                                             "different bytes than its writer meant");
            if (garbled)
                r.problems << QStringLiteral("the decoded bytes are not valid text in code page "
                                             "%1: the text shows garbled")
                                  .arg(codePage);
        }
        if ((key == u"width" || key == u"height") && !TryStrToInt(r.decoded))
            r.problems << QStringLiteral("''%1'' is not a valid integer value").arg(r.decoded);
        if (const QString problem = ValueProblem(key, r.decoded); !problem.isEmpty())
            r.problems << problem + u"; the program leaves it out"_s;
        if (key == u"u" && r.decoded.isEmpty())
            r.problems << QStringLiteral("the address is empty: the window shows a blank page");
        reports << std::move(r);
    }
    return reports;
}
