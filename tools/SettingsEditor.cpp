#include "tools/SettingsEditor.h"

#include "platform/AnsiCodePage.h"
#include "platform/IniFile.h"
#include "platform/StrToInt.h"
#include "settings/Base64.h"
#include "settings/Settings.h"

#include <QRegularExpression>

const QStringList& SettingKeys() {
    static const QStringList keys = {u"title"_qs, u"width"_qs, u"height"_qs, u"p1"_qs,
                                     u"p2"_qs,    u"p4"_qs,    u"u"_qs};
    return keys;
}

QString SettingDefault(const QString& key) {
    if (key == u"title")
        return Settings::DefaultTitle;
    if (key == u"width")
        return Settings::DefaultWidth;
    if (key == u"height")
        return Settings::DefaultHeight;
    if (key == u"p1")
        return Settings::DefaultP1;
    if (key == u"p2")
        return Settings::DefaultP2;
    if (key == u"p4")
        return Settings::DefaultP4;
    return Settings::DefaultU;
}

EncodeResult EncodeSetting(const QString& key, const QString& text, unsigned codePage) {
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

struct Line {
    qsizetype begin, end; // the line without its terminator
    qsizetype next;       // start of the following line
};

QList<Line> SplitLines(const QByteArray& content) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < content.size() && content[next] == '\r')
            ++next;
        if (next < content.size() && content[next] == '\n' && (next == end || content[end] == '\r'))
            ++next;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

QByteArray Trimmed(const QByteArray& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.mid(b, e - b);
}

struct Located {
    qsizetype sectionLine = -1; // index of the first [config] header
    qsizetype lastKeyLine = -1; // last key line in that section
    qsizetype keyLine = -1;     // first line of `key` in that section
};

Located Locate(const QByteArray& content, const QList<Line>& lines, const QString& key) {
    Located at;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = Trimmed(content.mid(lines[i].begin, lines[i].end - lines[i].begin));
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (inSection)
                break;
            const auto close = line.indexOf(']');
            const QByteArray name = Trimmed(line.mid(1, close < 0 ? -1 : close - 1));
            if (at.sectionLine < 0 && name.compare("config", Qt::CaseInsensitive) == 0) {
                inSection = true;
                at.sectionLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        const auto equals = line.indexOf('=');
        if (equals < 0)
            continue;
        at.lastKeyLine = i;
        if (at.keyLine < 0 &&
            QString::fromLatin1(Trimmed(line.left(equals))).compare(key, Qt::CaseInsensitive) == 0)
            at.keyLine = i;
    }
    return at;
}

QByteArray LineEnding(const QByteArray& content) {
    return content.contains("\r\n") || (!content.contains('\n') && content.isEmpty())
               ? QByteArray("\r\n")
               : QByteArray("\n");
}

} // namespace

QByteArray SetIniKey(const QByteArray& content, const QString& key, const QByteArray& value) {
    const QList<Line> lines = SplitLines(content);
    const Located at = Locate(content, lines, key);
    const QByteArray eol = LineEnding(content);
    const QByteArray entry = key.toLatin1() + '=' + value;
    if (at.keyLine >= 0) {
        const Line& l = lines[at.keyLine];
        return content.left(l.begin) + entry + content.mid(l.end);
    }
    if (at.sectionLine >= 0) {
        const Line& l = lines[at.lastKeyLine >= 0 ? at.lastKeyLine : at.sectionLine];
        if (l.next == l.end) // the last line has no terminator
            return content.left(l.end) + eol + entry;
        return content.left(l.next) + entry + eol + content.mid(l.next);
    }
    QByteArray out = content;
    if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
        out += eol;
    return out + "[config]" + eol + entry + eol;
}

QByteArray RemoveIniKey(const QByteArray& content, const QString& key) {
    const QList<Line> lines = SplitLines(content);
    const Located at = Locate(content, lines, key);
    if (at.keyLine < 0)
        return content;
    const Line& l = lines[at.keyLine];
    return content.left(l.begin) + content.mid(l.next);
}

QList<SettingReport> CheckSettings(const QByteArray& content, unsigned codePage) {
    static const QRegularExpression wellFormed(
        u"^([A-Za-z0-9+/]{4})*([A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$"_qs);
    const QString text = IniFileText(content, codePage);
    QList<SettingReport> reports;
    for (const QString& key : SettingKeys()) {
        SettingReport r;
        r.key = key;
        const auto value = FindIniValue(text, u"config"_qs, key);
        r.present = value.has_value();
        if (!r.present) {
            r.decoded = SettingDefault(key);
        } else {
            r.raw = *value;
            const QByteArray ansi = DisplayToAnsi(*value, codePage).bytes;
            r.decoded = Base64DecodeText(ansi, codePage);
            if (!wellFormed.match(*value).hasMatch())
                r.problems << QStringLiteral("the value is not well-formed Base64: it decodes to "
                                             "different bytes than its writer meant");
            QByteArray bytes(Base64DecodedLength(reinterpret_cast<const uint8_t*>(ansi.constData()),
                                                 static_cast<uint32_t>(ansi.size()))
                                 .length,
                             '\0');
            Base64DecodeInto(reinterpret_cast<const uint8_t*>(ansi.constData()),
                             static_cast<uint32_t>(ansi.size()),
                             reinterpret_cast<uint8_t*>(bytes.data()));
            if (AnsiToDisplay(bytes, codePage).contains(QChar(0xFFFD)))
                r.problems << QStringLiteral("the decoded bytes are not valid text in code page "
                                             "%1: the text shows garbled")
                                  .arg(codePage);
        }
        if ((key == u"width" || key == u"height") && !TryStrToInt(r.decoded))
            r.problems << QStringLiteral("''%1'' is not a valid integer value").arg(r.decoded);
        if (key == u"u" && r.decoded.isEmpty())
            r.problems << QStringLiteral("the address is empty: the window shows a blank page");
        reports << r;
    }
    return reports;
}
