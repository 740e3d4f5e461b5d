/*
 * Turns a setting's text into a typed value, a problem text or both. Text, Integer, Proxy, Agent
 * and Folder give one or the other, while the list parsers can keep a value and still report a
 * problem. Flag and HostNames return parsers that carry their words with them. Each table row also
 * runs its parser on the key's default text.
 */
#include "settings/SettingParsers.h"

#include "platform/core/StrToInt.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/CertificateRule.h"
#include "platform/network/ProxySetting.h"
#include "platform/network/SchemeList.h"
#include "platform/network/UserAgent.h"
#include "settings/SleepSetting.h"
#include "settings/ZoomSetting.h"

#include <QDir>
#include <utility>

namespace SettingParsers {

Parsed<QString> Text(const QString& text) {
    return {text, {}};
}

Parsed<int> Integer(const QString& text) {
    if (const auto value = TryStrToInt(text))
        return {*value, {}};
    return {std::nullopt, QStringLiteral("''%1'' is not a valid integer value").arg(text)};
}

QString NotOneOf(const QString& text, const QStringList& words, const QString& first) {
    // Only the comparison ignores case and outer spaces, so `words` must be lower case; the
    // message quotes the text as written.
    const QString word = text.trimmed().toLower();
    if (words.contains(word))
        return {};
    if (words.size() == 2)
        return QStringLiteral("\"%1\" is neither %2 (%3) nor %4")
            .arg(text, words[0], first, words[1]);
    return QStringLiteral("\"%1\" is none of %2 and %3")
        .arg(text, words.mid(0, words.size() - 1).join(u", "_s), words.last());
}

Parser<bool> Flag(const QString& first, const QString& meaning) {
    // Flag("0", "no downloads") pairs 0 with false and 1 with true: `first` picks the word the
    // message explains, not what the digits mean.
    const QString other = first == u"1" ? u"0"_s : u"1"_s;
    return OneOf<bool>({{first, first == u"1"}, {other, other == u"1"}}, meaning);
}

Parser<QStringList> HostNames(QStringList (*parse)(const QString&, QStringList*),
                              const QString& examples) {
    return [parse, examples](const QString& text) {
        QStringList rejected;
        // The value is set even when entries are rejected, so a bad name is reported without the
        // whole list being refused.
        Parsed<QStringList> hosts{parse(text, &rejected), {}};
        if (!rejected.isEmpty())
            hosts.problem =
                QStringLiteral("not host names: %1 (write names such as %2, separated by commas)")
                    .arg(rejected.join(u", "_s), examples);
        return hosts;
    };
}

Parsed<QStringList> Schemes(const QString& text) {
    return {SchemeList::Parse(text), SchemeList::Problem(text)};
}

Parsed<ProxySetting> Proxy(const QString& text) {
    QString error;
    const ProxySetting proxy = ProxySetting::Parse(text, &error);
    if (!error.isEmpty())
        return {std::nullopt, error};
    return {proxy, {}};
}

Parsed<double> Zoom(const QString& text) {
    QString error;
    const auto factor = ZoomSetting::Parse(text, &error);
    // Parse can give nothing without saying why; the text set here keeps a missing value from
    // passing as no problem.
    if (!factor && error.isEmpty())
        error = QStringLiteral("no zoom is written (write 150 for 150%)");
    return {factor, error};
}

Parsed<double> SleepMinutes(const QString& text) {
    QString error;
    const auto minutes = SleepSetting::Parse(text, &error);
    return {minutes, error};
}

Parsed<QString> Agent(const QString& text) {
    if (QString problem = UserAgent::Problem(text); !problem.isEmpty())
        return {std::nullopt, problem};
    return {text, {}};
}

Parsed<QString> Folder(const QString& text) {
    const QString path = text.trimmed();
    // Empty text is taken because the "authorities" default is empty and goes straight to this
    // parser when its row is built.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return {path, {}};
    return {std::nullopt,
            QStringLiteral("\"%1\" is not a folder's full path (write /etc/corvella/authorities)")
                .arg(text)};
}

Parsed<QList<CertificateRule>> CertificateRules(const QString& text) {
    QString problem;
    auto rules = CertificateRule::Parse(text, &problem);
    return {std::move(rules), problem};
}

} // namespace SettingParsers
