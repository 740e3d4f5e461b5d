#include "settings/SettingKeys.h"

const QList<SettingKey>& SettingKeyTable() {
    static const QList<SettingKey> table = {
        {u"title"_qs, u"Corvella"_qs, u"window caption"_qs},
        {u"width"_qs, u"838"_qs, u"outer window width in pixels, frame included"_qs},
        {u"height"_qs, u"580"_qs, u"outer window height in pixels, frame included"_qs},
        {u"p1"_qs, u"Brennholt"_qs, u"status bar panel 1 text"_qs},
        {u"p2"_qs, u"QQ:80431562"_qs, u"status bar panel 2 text"_qs},
        {u"p4"_qs, u"软件开发：Quillmark"_qs, u"status bar panel 4 text"_qs},
        {u"u"_qs, QString(), u"address of the page to show (none: a blank page)"_qs},
        // Optional, for intranet deployments.
        {u"sites"_qs, QString(),
         u"more hosts of the site, such as its sign-in service, separated by commas"_qs},
        {u"proxy"_qs, QString(),
         u"proxy: http://, https:// or socks5://HOST:PORT, or direct (none: the desktop's)"_qs},
        // Optional, for the pages' look and the icon.
        {u"zoom"_qs, QString(), u"starting zoom of the pages in percent, 25 to 500 (none: 100)"_qs},
        {u"colors"_qs, QString(),
         u"dark or light: the colours the pages are asked for; desktop: the desktop's preference "
         "(none: desktop)"_qs},
        {u"counter"_qs, QString(),
         u"1: the site's unread count is shown on the tray icon and the launcher (none: not)"_qs},
        {u"sleep"_qs, QString(),
         u"minutes a site hidden in the tray keeps running before it sleeps, fractions allowed; "
         "0: it never sleeps (none: 10)"_qs},
        // Optional, for staying signed in.
        {u"session"_qs, QString(),
         u"keep: sign-ins kept in session cookies outlast the run; end: they end with it "
         "(none: end)"_qs},
        {u"negotiate"_qs, QString(),
         u"hosts that may sign the user in with the Windows domain's ticket, such as "
         "*.corp.example, separated by commas (none: no host)"_qs},
        {u"passwords"_qs, QString(),
         u"0: the program never offers to keep a sign-in's password in the desktop's keyring "
         "(none: it offers)"_qs},
        {u"agent"_qs, QString(),
         u"the user agent the pages are told, whole (none: the engine's, without its own "
         "name)"_qs},
    };
    return table;
}

const QStringList& SettingKeys() {
    static const QStringList keys = [] {
        QStringList names;
        for (const SettingKey& key : SettingKeyTable())
            names << key.name;
        return names;
    }();
    return keys;
}

QString SettingDefault(const QString& key) {
    for (const SettingKey& entry : SettingKeyTable())
        if (entry.name == key)
            return entry.fallback;
    return {};
}
