/*
 * Looks up one value in an INI file: the bytes are decoded to text, then scanned line by line
 * until the key turns up in the wanted section. TIniFile keeps no content between calls, so each
 * read opens and decodes the file again and sees its current state. An absent key and an empty
 * value stay distinct until ReadString puts its fallback in place of the absent one.
 */
#include "platform/IniFile.h"

#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QStringView>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView Trimmed(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

// Takes off one matching pair. The size test keeps a lone quote from counting as both ends.
QStringView Unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString IniFileText(const QByteArray& content, unsigned codePage) {
    auto utf16 = [&](bool littleEndian) {
        QString text;
        text.reserve((content.size() - 2) / 2);
        // Starts after the two-byte mark; an odd last byte is dropped.
        for (qsizetype i = 2; i + 1 < content.size(); i += 2) {
            const auto a = static_cast<uchar>(content[i]);
            const auto b = static_cast<uchar>(content[i + 1]);
            text.append(QChar(littleEndian ? (a | b << 8) : (a << 8 | b)));
        }
        return text;
    };
    if (content.startsWith("\xFF\xFE"))
        return utf16(true);
    if (content.startsWith("\xFE\xFF"))
        return utf16(false);
    return AnsiToDisplay(content, codePage);
}

std::optional<QString> FindIniValue(const QString& text, const QString& section,
                                    const QString& key) {
    bool inSection = false;
    bool sectionSeen = false;
    const QStringView all(text);
    qsizetype pos = 0;
    // Reaching all.size() yields one empty line, which is skipped, as is the one between "\r" and
    // "\n".
    while (pos <= all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        const QStringView line = Trimmed(all.mid(pos, end - pos));
        pos = end + 1;
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            if (inSection)
                return std::nullopt; // only the first matching section is searched
            const auto close = line.indexOf(u']');
            // Without a "]" the rest of the line is the name, so "[config" still opens config.
            const QStringView name = Trimmed(line.mid(1, close < 0 ? -1 : close - 1));
            inSection = !sectionSeen && name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        // The first "=" splits the line, so "u=YQ==" keeps its padding and gives "YQ==".
        const auto equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (Trimmed(line.first(equals)).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // The first of duplicate keys wins; "key=" gives an empty string, not nullopt.
        return Unquoted(Trimmed(line.mid(equals + 1))).toString();
    }
    return std::nullopt;
}

std::optional<QString> TIniFile::ReadValue(const QString& section, const QString& key) const {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    // After a read error the partial content is discarded, as a cut value could pass for a whole
    // one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return FindIniValue(IniFileText(content, AnsiCodePage()), section, key);
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& fallback) const {
    return ReadValue(section, key).value_or(fallback);
}
