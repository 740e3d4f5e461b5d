#include "settings/SettingKeys.h"

#include "platform/core/StrToInt.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/AddressAllowList.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/ProxySetting.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"
#include "platform/network/UserAgent.h"
#include "settings/ReleaseSetting.h"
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
        .arg(text, words.mid(0, words.size() - 1).join(u", "_s), words.last());
}

// The entries of a host list that are not host names, and how to write them; empty for none.
QString NotHostNames(const QStringList& rejected, QStringView examples) {
    if (rejected.isEmpty())
        return {};
    return QStringLiteral("not host names: %1 (write names such as %2, separated by commas)")
        .arg(rejected.join(u", "_s), examples);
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

QString Release(const QString& text) {
    QString error;
    ReleaseSetting::Parse(text, &error);
    return error;
}

QString Counter(const QString& text) {
    return NotOneOf(text, {u"1"_s, u"0"_s}, u"show the unread count"_s);
}

QString Passwords(const QString& text) {
    return NotOneOf(text, {u"0"_s, u"1"_s}, u"keep no passwords"_s);
}

QString Downloads(const QString& text) {
    return NotOneOf(text, {u"0"_s, u"1"_s}, u"no downloads"_s);
}

QString Printing(const QString& text) {
    return NotOneOf(text, {u"0"_s, u"1"_s}, u"no printing"_s);
}

QString Colors(const QString& text) {
    return NotOneOf(text, {u"dark"_s, u"light"_s, u"desktop"_s}, {});
}

QString Trust(const QString& text) {
    return NotOneOf(text, {u"sites"_s, u"everywhere"_s},
                    u"a deployment's authorities hold for its own sites only"_s);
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
        {u"title"_s, Window, u"text"_s, u"Corvella"_s, AnyText, u"window caption"_s},
        {u"width"_s, Window, u"integer"_s, u"838"_s, Integer,
         u"outer window width in pixels, frame included"_s},
        {u"height"_s, Window, u"integer"_s, u"580"_s, Integer,
         u"outer window height in pixels, frame included"_s},
        {u"p1"_s, Window, u"text"_s, u"Brennholt"_s, AnyText, u"status bar panel 1 text"_s},
        {u"p2"_s, Window, u"text"_s, u"QQ:80431562"_s, AnyText, u"status bar panel 2 text"_s},
        {u"p4"_s, Window, u"text"_s, u"软件开发：Quillmark"_s, AnyText,
         u"status bar panel 4 text"_s},
        {u"u"_s, Window, u"address"_s, QString(), AnyText,
         u"address of the page to show (none: a blank page)"_s},
        // For intranet deployments.
        {u"sites"_s, Deployment, u"host names"_s, QString(), Sites,
         u"more hosts of the site, such as its sign-in service, separated by commas"_s},
        {u"proxy"_s, Deployment, u"proxy"_s, QString(), Proxy,
         u"proxy: http://, https:// or socks5://HOST:PORT, or direct (none: the desktop's)"_s},
        // For the pages' look and the icon.
        {u"zoom"_s, Deployment, u"percent"_s, QString(), Zoom,
         u"starting zoom of the pages in percent, 25 to 500 (none: 100)"_s},
        {u"colors"_s, Deployment, u"dark, light or desktop"_s, QString(), Colors,
         u"dark or light: the colours the pages are asked for; desktop: the desktop's "
         "preference (none: desktop)"_s},
        {u"counter"_s, Deployment, u"0 or 1"_s, QString(), Counter,
         u"1: the site's unread count is shown on the tray icon and the launcher (none: not)"_s},
        {u"sleep"_s, Deployment, u"minutes"_s, QString(), Sleep,
         u"minutes a site hidden in the tray keeps running before it sleeps, fractions allowed; "
         "0: it never sleeps (none: 10)"_s},
        {u"release"_s, Deployment, u"minutes"_s, QString(), Release,
         u"minutes a sleeping site that neither counts nor notifies keeps its renderer before "
         "giving it back, unless it holds text the user typed and did not send; fractions "
         "allowed; 0: it keeps it (none: 30)"_s},
        // For staying signed in.
        {u"session"_s, Deployment, u"keep or end"_s, QString(), SessionSetting::Problem,
         u"keep: sign-ins kept in session cookies outlast the run; end: they end with it "
         "(none: end)"_s},
        {u"negotiate"_s, Deployment, u"host names"_s, QString(), Negotiate,
         u"hosts that may sign the user in with the Windows domain's ticket, such as "
         "*.corp.example, separated by commas (none: no host)"_s},
        {u"passwords"_s, Deployment, u"0 or 1"_s, QString(), Passwords,
         u"0: the program never offers to keep a sign-in's password in the desktop's keyring "
         "(none: it offers)"_s},
        {u"schemes"_s, Deployment, u"scheme names"_s, QString(), SchemeList::Problem,
         u"schemes whose addresses go to the desktop's application without a question, such as "
         "ssh, separated by commas (none: only mailto and tel)"_s},
        {u"agent"_s, Deployment, u"text"_s, QString(), UserAgent::Problem,
         u"the user agent the pages are told, whole (none: the engine's, without its own "
         "name)"_s},
        // Only the organisation's to set.
        {u"authorities"_s, Organisation, u"folder"_s, QString(), Folder,
         u"a folder of certificate authorities (PEM or DER) every deployment trusts for its own "
         "sites (none: no such folder)"_s},
        {u"trust"_s, Organisation, u"sites or everywhere"_s, QString(), Trust,
         u"everywhere: a deployment's trusted authorities hold for every host it visits "
         "(none: sites, its own sites only)"_s},
        {u"downloads"_s, Organisation, u"0 or 1"_s, QString(), Downloads,
         u"0: the pages download nothing (none: they may, the user choosing where)"_s},
        {u"printing"_s, Organisation, u"0 or 1"_s, QString(), Printing,
         u"0: the pages print nothing (none: they may)"_s},
        {u"addresses"_s, Organisation, u"host names"_s, QString(), Addresses,
         u"the hosts the window may show, such as *.corp.example, separated by commas; a link "
         "to any other opens in the desktop's browser (none: every host)"_s},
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
