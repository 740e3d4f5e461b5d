// The "ANSI code page": the 8-bit or double-byte character set that settings values are
// written in. Linux has none, so it is chosen from the user's locale, the way a desktop
// system picks its ANSI code page from its system locale.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The code page for a POSIX locale name such as "zh_CN.UTF-8", "sr_RS@latin" or "C".
// A locale that names no language ("", "C", "POSIX") gives 936.
unsigned CodePageForLocale(const QString& localeName);

// The code page of this process, from LC_ALL, else LC_CTYPE, else LANG.
unsigned AnsiCodePage();

// The iconv name of a code page ("CP936"), or null for one we do not know.
const char* CodePageCharset(unsigned codePage);

// Bytes in a code page to display text. A byte sequence that is not valid in the code page
// becomes U+FFFD and the conversion goes on with the next byte.
QString AnsiToDisplay(const QByteArray& bytes, unsigned codePage);
QString AnsiToDisplay(const QByteArray& bytes);

struct AnsiConversion {
    QByteArray bytes;
    // The first character that has no form in the code page; it is written as "?".
    std::optional<char32_t> unmappable;
};

// Display text to bytes in a code page.
AnsiConversion DisplayToAnsi(const QString& text, unsigned codePage);
QByteArray DisplayToAnsi(const QString& text);
