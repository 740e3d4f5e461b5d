/*
 * Decodes INI bytes to text and looks values up in it. TIniFile reads and decodes the whole file
 * on each call, then scans for one key, while IniSectionValues scans once and answers later
 * lookups from its list.
 */
#include "platform/core/IniFile.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniScanner.h"

#include <QFile>

QString IniFileText(const QByteArray& content, unsigned codePage) {
    auto utf16 = [&](bool littleEndian) {
        QString text;
        text.reserve((content.size() - 2) / 2);
        // Starts past the two mark bytes; an odd last byte is dropped.
        for (qsizetype i = 2; i + 1 < content.size(); i += 2) {
            const auto a = static_cast<uchar>(content[i]);
            const auto b = static_cast<uchar>(content[i + 1]);
            // Little-endian bytes 41 00 give 0x0041, "A".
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
    const auto found = IniScanner<QStringView>::Find(text, section, key);
    // A key with nothing after "=" counts as found and gives an empty string.
    if (!found.key)
        return std::nullopt;
    return found.keyLine.value.toString();
}

IniSectionValues::IniSectionValues(const QString& text, const QString& section) : text_(text) {
    // Scans the member, not the parameter, because the views in keys_ must point into text that
    // lives as long.
    IniScanner<QStringView> scanner(text_);
    IniScanner<QStringView>::Line line;
    bool inside = false;
    keys_.reserve(32); // dat.ini has about twenty keys: one allocation for most files
    while (scanner.Next(line)) {
        if (line.kind == IniScanner<QStringView>::Line::Section) {
            // Any next header ends the scan, so a repeated section adds nothing.
            if (inside)
                break;
            inside = line.name.compare(section, Qt::CaseInsensitive) == 0;
        } else if (line.kind == IniScanner<QStringView>::Line::Key && inside) {
            keys_.append({line.name, line.value});
        }
    }
}

std::optional<QString> IniSectionValues::Value(const QString& key) const {
    // Duplicates stay in file order, so the first wins.
    for (const auto& [name, value] : keys_)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value.toString();
    return std::nullopt;
}

std::optional<QString> TIniFile::ReadValue(const QString& section, const QString& key) const {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    // readAll signals failure only through error(); unchecked, a partial read would pass as the
    // whole file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return FindIniValue(IniFileText(content, AnsiCodePage()), section, key);
}
