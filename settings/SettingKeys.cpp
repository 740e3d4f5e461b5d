#include "settings/SettingKeys.h"

#include "platform/start/StringLiterals.h"

const QList<SettingKey>& SettingKeyTable() {
    static const QList<SettingKey> table = {
        {u"title"_s, u"Corvella"_s, u"window caption"_s},
        {u"width"_s, u"838"_s, u"outer window width in pixels, frame included"_s},
        {u"height"_s, u"580"_s, u"outer window height in pixels, frame included"_s},
        {u"p1"_s, u"Brennholt"_s, u"status bar panel 1 text"_s},
        {u"p2"_s, u"QQ:80431562"_s, u"status bar panel 2 text"_s},
        {u"p4"_s, u"软件开发：Quillmark"_s, u"status bar panel 4 text"_s},
        {u"u"_s, QString(), u"address of the page to show (none: a blank page)"_s},
        // Optional, for intranet deployments.
        {u"sites"_s, QString(),
         u"more hosts of the site, such as its sign-in service, separated by commas"_s},
        {u"proxy"_s, QString(),
         u"proxy: http://, https:// or socks5://HOST:PORT, or direct (none: the desktop's)"_s},
        // Optional, for the pages' look and the icon.
        {u"zoom"_s, QString(), u"starting zoom of the pages in percent, 25 to 500 (none: 100)"_s},
        {u"colors"_s, QString(),
         u"dark or light: the colours the pages are asked for; desktop: the desktop's preference "
         "(none: desktop)"_s},
        {u"counter"_s, QString(),
         u"1: the site's unread count is shown on the tray icon and the launcher (none: not)"_s},
        // Optional, for staying signed in.
        {u"session"_s, QString(),
         u"keep: sign-ins kept in session cookies outlast the run; end: they end with it "
         "(none: end)"_s},
        {u"negotiate"_s, QString(),
         u"hosts that may sign the user in with the Windows domain's ticket, such as "
         "*.corp.example, separated by commas (none: no host)"_s},
        {u"passwords"_s, QString(),
         u"0: the program never offers to keep a sign-in's password in the desktop's keyring "
         "(none: it offers)"_s},
        {u"agent"_s, QString(),
         u"the user agent the pages are told, whole (none: the engine's, without its own "
         "name)"_s},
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
