#include "settings/SettingKeys.h"

#include "platform/literals/StringLiterals.h"
#include "platform/network/AddressAllowList.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/SiteRule.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingParsers.h"

#include <QtGlobal>
#include <type_traits>
#include <utility>

namespace {

// Where a row's key may be set: a scope, or the key of the window's design it is.
struct Where {
    Where(SettingScope scope) : scope(scope) {}
    Where(WindowKey key) : scope(SettingScope::Window), window(key) {}
    SettingScope scope;
    std::optional<WindowKey> window;
};

// One row: the key's name, where it may be set, the member of ProgramSettings it fills
// (nullptr: none, the window reads it), its parser (SettingParsers.h), its default, what its
// value is and what it sets. The parser must give the member's type, or the row does not
// compile.
template <typename Member, typename Parse>
SettingKey Row(QString name, Where where, Member member, Parse parse, QString fallback,
               QString type, QString meaning) {
    using Result = std::invoke_result_t<Parse, const QString&>;
    using T = typename decltype(Result::value)::value_type;
    SettingKey key;
    key.name = std::move(name);
    key.scope = where.scope;
    key.window = where.window;
    key.fallback = std::move(fallback);
    key.type = std::move(type);
    key.meaning = std::move(meaning);
    key.parse = [parse = Parser<T>(std::move(parse))](const QString& text) {
        const Parsed<T> parsed = parse(text);
        return SettingValue{parsed.value ? QVariant::fromValue(*parsed.value) : QVariant(),
                            parsed.problem};
    };
    if constexpr (!std::is_null_pointer_v<Member>) {
        static_assert(std::is_same_v<Member, T ProgramSettings::*>,
                      "a key's parser gives the type of the member it fills");
        key.assign = [member](ProgramSettings& settings, const QVariant& value) {
            settings.*member = value.value<T>();
        };
        key.read = [member](const ProgramSettings& settings) {
            return QVariant::fromValue(settings.*member);
        };
    }
    key.defaultValue = key.parse(key.fallback).value;
    return key;
}

// A permission's word for the deployment's own sites.
Parsed<PermissionAnswer> Permission(const QString& text) {
    return SettingParsers::OneOf<PermissionAnswer>({{u"allow"_s, PermissionAnswer::Allow},
                                                    {u"ask"_s, PermissionAnswer::Ask},
                                                    {u"block"_s, PermissionAnswer::Block}},
                                                   u"without a question"_s)(text);
}

// What a permission's key says, for the help.
QString Permitted(const QString& what) {
    return u"allow or block: the deployment's own sites may %1, or may not, without a "
           "question; ask: they ask the user"_s.arg(what);
}

} // namespace

SettingValue SettingKey::Parse(const QString& text) const {
    if (scope != SettingScope::Window && text.trimmed().isEmpty())
        return {defaultValue, {}};
    return parse(text);
}

void SettingKey::Apply(ProgramSettings& settings, const QVariant& value) const {
    if (assign)
        assign(settings, value);
}

QVariant SettingKey::Member(const ProgramSettings& settings) const {
    return read ? read(settings) : QVariant();
}

const QList<SettingKey>& SettingKeyTable() {
    using enum SettingScope;
    using enum WindowKey;
    using Colors = ProgramSettings::Colors;
    using namespace SettingParsers;
    using P = ProgramSettings;
    static const QList<SettingKey> table = {
        // The window's design: the window reads these itself, key by key (FormCreate).
        Row(u"title"_s, Title, nullptr, Text, u"Corvella"_s, u"text"_s, u"window caption"_s),
        Row(u"width"_s, Width, nullptr, Integer, u"838"_s, u"integer"_s,
            u"outer window width in pixels, frame included"_s),
        Row(u"height"_s, Height, nullptr, Integer, u"580"_s, u"integer"_s,
            u"outer window height in pixels, frame included"_s),
        Row(u"p1"_s, Panel1, nullptr, Text, u"Brennholt"_s, u"text"_s,
            u"status bar panel 1 text"_s),
        Row(u"p2"_s, Panel2, nullptr, Text, u"QQ:80431562"_s, u"text"_s,
            u"status bar panel 2 text"_s),
        Row(u"p4"_s, Panel4, nullptr, Text, u"软件开发：Quillmark"_s, u"text"_s,
            u"status bar panel 4 text"_s),
        // The browser needs the address before the window navigates to it, to give the main
        // page its host's zoom before the page is in its view.
        Row(u"u"_s, Address, &P::firstAddress, Text, QString(), u"address"_s,
            u"address of the page to show (none: a blank page)"_s),
        // For intranet deployments.
        Row(u"sites"_s, Deployment, &P::sites,
            HostNames(&SiteRule::ParseHosts, u"idp.example.org"_s), QString(), u"host names"_s,
            u"more hosts of the site, such as its sign-in service, separated by commas"_s),
        Row(u"proxy"_s, Deployment, &P::proxy, Proxy, QString(), u"proxy"_s,
            u"proxy: http://, https:// or socks5://HOST:PORT, or direct (none: the desktop's)"_s),
        // For the pages' look and the icon.
        Row(u"zoom"_s, Deployment, &P::zoom, Zoom, u"100"_s, u"percent"_s,
            u"starting zoom of the pages in percent, 25 to 500"_s),
        Row(u"colors"_s, Deployment, &P::colors,
            OneOf<Colors>({{u"dark"_s, Colors::Dark},
                           {u"light"_s, Colors::Light},
                           {u"desktop"_s, Colors::Desktop}}),
            u"desktop"_s, u"dark, light or desktop"_s,
            u"dark or light: the colours the pages are asked for; desktop: the desktop's "
            "preference"_s),
        Row(u"counter"_s, Deployment, &P::counter, Flag(u"1"_s, u"show the unread count"_s), u"0"_s,
            u"0 or 1"_s,
            u"1: the site's unread count is shown on the tray icon and the launcher"_s),
        // Ten minutes: a site the user hides and takes back within a few minutes finds its page
        // running as it left it, and ten sites left in the tray through a working day still
        // stop costing processor time most of it.
        Row(u"sleep"_s, Deployment, &P::sleepMinutes, SleepMinutes, u"10"_s, u"minutes"_s,
            u"minutes a site hidden in the tray keeps running before it sleeps, fractions "
            "allowed; 0: it never sleeps"_s),
        // Thirty minutes: a site left asleep that long (forty minutes out of sight with the
        // default sleep) is not one the user takes back from minute to minute, and giving its
        // renderer back costs one load of the page when it is shown again (about a fifth of a
        // second for a page of the machine's own), against the renderer's memory for the rest
        // of the day.
        Row(u"release"_s, Deployment, &P::releaseMinutes, SleepMinutes, u"30"_s, u"minutes"_s,
            u"minutes a sleeping site that neither counts nor notifies keeps its renderer before "
            "giving it back, unless it holds text the user typed and did not send; fractions "
            "allowed; 0: it keeps it"_s),
        // For staying signed in.
        Row(u"session"_s, Deployment, &P::keepSessions,
            OneOf<bool>({{u"keep"_s, true}, {u"end"_s, false}}, u"sign-ins outlast the run"_s),
            u"end"_s, u"keep or end"_s,
            u"keep: sign-ins kept in session cookies outlast the run; end: they end with it, "
            "and none is left on the disk"_s),
        Row(u"negotiate"_s, Deployment, &P::negotiate,
            HostNames(&NegotiateHosts::Parse, u"intranet or *.corp.example"_s), QString(),
            u"host names"_s,
            u"hosts that may sign the user in with the Windows domain's ticket, such as "
            "*.corp.example, separated by commas (none: no host)"_s),
        Row(u"passwords"_s, Deployment, &P::passwords, Flag(u"0"_s, u"keep no passwords"_s), u"1"_s,
            u"0 or 1"_s,
            u"0: the program never offers to keep a sign-in's password in the desktop's "
            "keyring; 1: it offers"_s),
        Row(u"schemes"_s, Deployment, &P::schemes, Schemes, QString(), u"scheme names"_s,
            u"schemes whose addresses go to the desktop's application without a question, such "
            "as ssh, separated by commas (none: only mailto and tel)"_s),
        Row(u"agent"_s, Deployment, &P::agent, Agent, QString(), u"text"_s,
            u"the user agent the pages are told, whole (none: the engine's, without its own "
            "name)"_s),
        // Only the organisation's to set.
        Row(u"authorities"_s, Organisation, &P::authorities, Folder, QString(), u"folder"_s,
            u"a folder of certificate authorities (PEM or DER) every deployment trusts for its "
            "own sites (none: no such folder)"_s),
        Row(u"trust"_s, Organisation, &P::trustEverywhere,
            OneOf<bool>({{u"sites"_s, false}, {u"everywhere"_s, true}},
                        u"a deployment's authorities hold for its own sites only"_s),
            u"sites"_s, u"sites or everywhere"_s,
            u"everywhere: a deployment's trusted authorities hold for every host it visits; "
            "sites: for its own sites only"_s),
        Row(u"downloads"_s, Organisation, &P::downloads, Flag(u"0"_s, u"no downloads"_s), u"1"_s,
            u"0 or 1"_s, u"0: the pages download nothing; 1: they may, the user choosing where"_s),
        Row(u"printing"_s, Organisation, &P::printing, Flag(u"0"_s, u"no printing"_s), u"1"_s,
            u"0 or 1"_s, u"0: the pages print nothing; 1: they may"_s),
        Row(u"addresses"_s, Organisation, &P::addresses,
            HostNames(&AddressAllowList::Parse, u"intranet or *.corp.example"_s), QString(),
            u"host names"_s,
            u"the hosts the window and its frames may show, such as *.corp.example, separated by "
            "commas; no other is shown, and the user's click on a link to one opens it in the "
            "desktop's browser (none: every host)"_s),
        // What sites may ask for (PermissionPolicy.h).
        Row(u"notifications"_s, Organisation, &P::notifications, Permission, u"ask"_s,
            u"allow, ask or block"_s, Permitted(u"show notifications"_s)),
        Row(u"camera"_s, Organisation, &P::camera, Permission, u"ask"_s, u"allow, ask or block"_s,
            Permitted(u"use the camera"_s)),
        Row(u"microphone"_s, Organisation, &P::microphone, Permission, u"ask"_s,
            u"allow, ask or block"_s, Permitted(u"use the microphone"_s)),
        Row(u"camera+microphone"_s, Organisation, &P::cameraMicrophone, Permission, u"ask"_s,
            u"allow, ask or block"_s, Permitted(u"use the camera and the microphone together"_s)),
        Row(u"screen"_s, Organisation, &P::screen, Permission, u"ask"_s, u"allow, ask or block"_s,
            Permitted(u"share the screen"_s)),
        Row(u"clipboard"_s, Organisation, &P::clipboard, Permission, u"ask"_s,
            u"allow, ask or block"_s,
            Permitted(u"read and change the clipboard (an engine of Qt 6.8 or later asks)"_s)),
        Row(u"location"_s, Organisation, &P::location, Permission, u"ask"_s,
            u"allow, ask or block"_s, Permitted(u"know the computer's location"_s)),
        Row(u"othersites"_s, Organisation, &P::otherSitesAsk,
            OneOf<bool>({{u"ask"_s, true}, {u"block"_s, false}}, u"other sites may ask"_s),
            u"ask"_s, u"ask or block"_s,
            u"block: no site but the deployment's own may ask for any of the permissions above "
            "or any other; ask: they ask the user (never allowed unasked)"_s),
        // Which of the user's client certificates a site gets (CertificateRule.h).
        Row(u"certificate"_s, Organisation, &P::certificateRules, CertificateRules, QString(),
            u"certificate rules"_s,
            u"when several client certificates fit a request of the deployment's own sites, the "
            "one these rules match is sent without a question: issuer: or subject: and the "
            "attributes that name must hold, such as issuer:CN=Corp CA, rules separated by "
            "semicolons (none: the user chooses)"_s),
    };
    return table;
}

const SettingKey* FindSettingKey(const QString& name) {
    for (const SettingKey& key : SettingKeyTable())
        if (key.name == name)
            return &key;
    return nullptr;
}

const SettingKey& WindowSetting(WindowKey window) {
    for (const SettingKey& key : SettingKeyTable())
        if (key.window == window)
            return key;
    qFatal("the window's key %d has no row in the table of keys", static_cast<int>(window));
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
    return entry->Parse(value).problem;
}
