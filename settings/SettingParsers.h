// The values the keys of the settings take: each parser makes the text of a value into the
// typed value the program uses, or says why the text is not one the key takes, in the words a
// user sees. The rows of the table (SettingKeys.cpp) name them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class ProxySetting;
struct CertificateRule;

// What a parser makes of a value's text.
template <typename T> struct Parsed {
    std::optional<T> value; // nothing: the text is not one the key takes
    QString problem;        // why not; with a value, the entries of a list that were left out
};

template <typename T> using Parser = std::function<Parsed<T>(const QString& text)>;

namespace SettingParsers {

// Any text, as it stands.
Parsed<QString> Text(const QString& text);
// An integer, as the window's size is converted (StrToInt): the message is its error's.
Parsed<int> Integer(const QString& text);
// Why `text` is not one of `words` (trimmed, in any case); `first` says what the first does.
// Empty when it is one.
QString NotOneOf(const QString& text, const QStringList& words, const QString& first);

// One of the words of `choices`, trimmed and in any case, each giving its value; `first` says
// what the first does, in the message for any other text.
template <typename T> Parser<T> OneOf(QList<std::pair<QString, T>> choices, QString first = {}) {
    return [choices = std::move(choices), first = std::move(first)](const QString& text) {
        const QString word = text.trimmed().toLower();
        QStringList words;
        for (const auto& [name, value] : choices) {
            if (name == word)
                return Parsed<T>{value, {}};
            words << name;
        }
        return Parsed<T>{std::nullopt, NotOneOf(text, words, first)};
    };
}
// "0" or "1" ("1" true), `first` named first, with what it does.
Parser<bool> Flag(const QString& first, const QString& meaning);

// A list of host names, read by `parse`; an entry that is none is left out, and the problem
// says how to write them, as `examples` show.
Parser<QStringList> HostNames(QStringList (*parse)(const QString&, QStringList*),
                              const QString& examples);
Parsed<QStringList> Schemes(const QString& text);
Parsed<ProxySetting> Proxy(const QString& text);
// The zoom as a factor (150 percent: 1.5).
Parsed<double> Zoom(const QString& text);
Parsed<double> SleepMinutes(const QString& text);
Parsed<QString> Agent(const QString& text);
// A folder's full path, trimmed; empty for none.
Parsed<QString> Folder(const QString& text);
// The organisation's rules for a client certificate (CertificateRule.h); none for empty text.
Parsed<QList<CertificateRule>> CertificateRules(const QString& text);

} // namespace SettingParsers
