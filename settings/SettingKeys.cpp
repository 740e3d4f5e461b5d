#include "settings/SettingKeys.h"

#include "platform/core/StrToInt.h"
#include "platform/network/AddressAllowList.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/ProxySetting.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"
#include "platform/network/UserAgent.h"
#include "settings/SessionSetting.h"
#include "settings/SleepSetting.h"
#include "settings/ZoomSetting.h"

#include <QDir>

namespace {

// Why `text` is not one of `words` (trimmed, in any case); `meaning` says what the first one does.
QString NotOneOf(const QString& text, const QStringList& words, const QString& first) {
    const QString word = text.trimmed().toLower();
    if (word.isEmpty() || words.contains(word))
        return {};
    if (words.size() == 2)
        return QStringLiteral("\"%1\" is neither %2 (%3) nor %4")
            .arg(text, words[0], first, words[1]);
    return QStringLiteral("\"%1\" is none of %2 and %3")
        .arg(text, words.mid(0, words.size() - 1).join(u", "_qs), words.last());
}

// The entries of a host list that are not host names, and how to write them; empty for none.
QString NotHostNames(const QStringList& rejected, QStringView examples) {
    if (rejected.isEmpty())
        return {};
    return QStringLiteral("not host names: %1 (write names such as %2, separated by commas)")
        .arg(rejected.join(u", "_qs), examples);
}

QString AnyText(const QString&) {
    return {};
}

QString Integer(const QString& text) {
    if (TryStrToInt(text))
        return {};
    return QStringLiteral("''%1'' is not a valid integer value").arg(text);
}

QString Proxy(const QString& text) {
    QString error;
    ProxySetting::Parse(text, &error);
    return error;
}

QString Zoom(const QString& text) {
    QString error;
    ZoomSetting::Parse(text, &error);
    return error;
}

QString Sleep(const QString& text) {
    QString error;
    SleepSetting::Parse(text, &error);
    return error;
}

QString Counter(const QString& text) {
    return NotOneOf(text, {u"1"_qs, u"0"_qs}, u"show the unread count"_qs);
}

QString Passwords(const QString& text) {
    return NotOneOf(text, {u"0"_qs, u"1"_qs}, u"keep no passwords"_qs);
}

QString Downloads(const QString& text) {
    return NotOneOf(text, {u"0"_qs, u"1"_qs}, u"no downloads"_qs);
}

QString Printing(const QString& text) {
    return NotOneOf(text, {u"0"_qs, u"1"_qs}, u"no printing"_qs);
}

QString Colors(const QString& text) {
    return NotOneOf(text, {u"dark"_qs, u"light"_qs, u"desktop"_qs}, {});
}

QString Trust(const QString& text) {
    return NotOneOf(text, {u"sites"_qs, u"everywhere"_qs},
                    u"a deployment's authorities hold for its own sites only"_qs);
}

QString Sites(const QString& text) {
    QStringList rejected;
    SiteRule::ParseHosts(text, &rejected);
    return NotHostNames(rejected, u"idp.example.org");
}

QString Negotiate(const QString& text) {
    QStringList rejected;
    NegotiateHosts::Parse(text, &rejected);
    return NotHostNames(rejected, u"intranet or *.corp.example");
}

QString Addresses(const QString& text) {
    QStringList rejected;
    AddressAllowList::Parse(text, &rejected);
    return NotHostNames(rejected, u"intranet or *.corp.example");
}

QString Folder(const QString& text) {
    const QString path = text.trimmed();
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return {};
    return QStringLiteral("\"%1\" is not a folder's full path (write /etc/corvella/authorities)")
        .arg(text);
}

} // namespace

const QList<SettingKey>& SettingKeyTable() {
    using enum SettingScope;
    static const QList<SettingKey> table = {
        {u"title"_qs, Window, u"text"_qs, u"Corvella"_qs, AnyText, u"window caption"_qs},
        {u"width"_qs, Window, u"integer"_qs, u"838"_qs, Integer,
         u"outer window width in pixels, frame included"_qs},
        {u"height"_qs, Window, u"integer"_qs, u"580"_qs, Integer,
         u"outer window height in pixels, frame included"_qs},
        {u"p1"_qs, Window, u"text"_qs, u"Brennholt"_qs, AnyText, u"status bar panel 1 text"_qs},
        {u"p2"_qs, Window, u"text"_qs, u"QQ:80431562"_qs, AnyText, u"status bar panel 2 text"_qs},
        {u"p4"_qs, Window, u"text"_qs, u"软件开发：Quillmark"_qs, AnyText,
         u"status bar panel 4 text"_qs},
        {u"u"_qs, Window, u"address"_qs, QString(), AnyText,
         u"address of the page to show (none: a blank page)"_qs},
        // For intranet deployments.
        {u"sites"_qs, Deployment, u"host names"_qs, QString(), Sites,
         u"more hosts of the site, such as its sign-in service, separated by commas"_qs},
        {u"proxy"_qs, Deployment, u"proxy"_qs, QString(), Proxy,
         u"proxy: http://, https:// or socks5://HOST:PORT, or direct (none: the desktop's)"_qs},
        // For the pages' look and the icon.
        {u"zoom"_qs, Deployment, u"percent"_qs, QString(), Zoom,
         u"starting zoom of the pages in percent, 25 to 500 (none: 100)"_qs},
        {u"colors"_qs, Deployment, u"dark, light or desktop"_qs, QString(), Colors,
         u"dark or light: the colours the pages are asked for; desktop: the desktop's "
         "preference (none: desktop)"_qs},
        {u"counter"_qs, Deployment, u"0 or 1"_qs, QString(), Counter,
         u"1: the site's unread count is shown on the tray icon and the launcher (none: not)"_qs},
        {u"sleep"_qs, Deployment, u"minutes"_qs, QString(), Sleep,
         u"minutes a site hidden in the tray keeps running before it sleeps, fractions allowed; "
         "0: it never sleeps (none: 10)"_qs},
        // For staying signed in.
        {u"session"_qs, Deployment, u"keep or end"_qs, QString(), SessionSetting::Problem,
         u"keep: sign-ins kept in session cookies outlast the run; end: they end with it "
         "(none: end)"_qs},
        {u"negotiate"_qs, Deployment, u"host names"_qs, QString(), Negotiate,
         u"hosts that may sign the user in with the Windows domain's ticket, such as "
         "*.corp.example, separated by commas (none: no host)"_qs},
        {u"passwords"_qs, Deployment, u"0 or 1"_qs, QString(), Passwords,
         u"0: the program never offers to keep a sign-in's password in the desktop's keyring "
         "(none: it offers)"_qs},
        {u"schemes"_qs, Deployment, u"scheme names"_qs, QString(), SchemeList::Problem,
         u"schemes whose addresses go to the desktop's application without a question, such as "
         "ssh, separated by commas (none: only mailto and tel)"_qs},
        {u"agent"_qs, Deployment, u"text"_qs, QString(), UserAgent::Problem,
         u"the user agent the pages are told, whole (none: the engine's, without its own "
         "name)"_qs},
        // Only the organisation's to set.
        {u"authorities"_qs, Organisation, u"folder"_qs, QString(), Folder,
         u"a folder of certificate authorities (PEM or DER) every deployment trusts for its own "
         "sites (none: no such folder)"_qs},
        {u"trust"_qs, Organisation, u"sites or everywhere"_qs, QString(), Trust,
         u"everywhere: a deployment's trusted authorities hold for every host it visits "
         "(none: sites, its own sites only)"_qs},
        {u"downloads"_qs, Organisation, u"0 or 1"_qs, QString(), Downloads,
         u"0: the pages download nothing (none: they may, the user choosing where)"_qs},
        {u"printing"_qs, Organisation, u"0 or 1"_qs, QString(), Printing,
         u"0: the pages print nothing (none: they may)"_qs},
        {u"addresses"_qs, Organisation, u"host names"_qs, QString(), Addresses,
         u"the hosts the window may show, such as *.corp.example, separated by commas; a link "
         "to any other opens in the desktop's browser (none: every host)"_qs},
    };
    return table;
}

const SettingKey* FindSettingKey(const QString& name) {
    for (const SettingKey& key : SettingKeyTable())
        if (key.name == name)
            return &key;
    return nullptr;
}

const QStringList& SettingKeys() {
    static const QStringList keys = [] {
        QStringList names;
        for (const SettingKey& key : SettingKeyTable())
            if (key.scope != SettingScope::Organisation)
                names << key.name;
        return names;
    }();
    return keys;
}

QString SettingDefault(const QString& key) {
    const SettingKey* entry = FindSettingKey(key);
    return entry ? entry->fallback : QString();
}

QString SettingProblem(const QString& key, const QString& value) {
    const SettingKey* entry = FindSettingKey(key);
    if (!entry || value.trimmed().isEmpty())
        return {};
    return entry->problem(value);
}

bool TakenInPart(const SettingKey& key) {
    return key.type == u"host names" || key.type == u"scheme names";
}
