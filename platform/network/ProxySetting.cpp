/*
 * Turns a proxy setting or the desktop's proxy variables into switches for the engine. Parse
 * checks the written value and yields one of three kinds, which Server and EngineSwitches then
 * only spell out. DesktopSwitches and FromEnvironment work from the variables alone, use no parsed
 * setting, and read them through Variable.
 */
#include "platform/network/ProxySetting.h"

#include "platform/literals/StringLiterals.h"

#include <QUrl>

ProxySetting ProxySetting::Parse(const QString& value, QString* error) {
    ProxySetting setting;
    const QString text = value.trimmed();
    // A fresh ProxySetting is of kind Desktop, so nothing of a half-read value survives a refusal.
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return ProxySetting();
    };
    // Cleared first, so that after the call a text in `error` means this value was refused.
    if (error)
        error->clear();
    if (text.isEmpty())
        return setting;
    if (text.compare(u"direct", Qt::CaseInsensitive) == 0 ||
        text.compare(u"none", Qt::CaseInsensitive) == 0) {
        setting.kind_ = Kind::Direct;
        return setting;
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // 0 marks a scheme that is not taken; it is tested below, after the check that the text is an
    // address at all.
    const int usualPort = scheme == u"http"     ? 80
                          : scheme == u"https"  ? 443
                          : scheme == u"socks5" ? 1080
                                                : 0;
    // Without the test for "://", "proxy.example:3128" would parse as the scheme proxy.example
    // with the path 3128 and be refused for its scheme.
    if (!url.isValid() || !text.contains(u"://"))
        // Not repeated when it may hold a password.
        return refuse(u"%1 is not a proxy address such as http://proxy.example:3128 or "
                      "direct"_s.arg(text.contains(u'@') ? u"the value"_s : u'"' + text + u'"'));
    if (usualPort == 0)
        return refuse(u"the proxy's scheme \"%1\" is not http, https or socks5"_s.arg(scheme));
    if (!url.userInfo().isEmpty())
        return refuse(u"the proxy address holds a user name or password; leave them out, the "
                      "program asks for them when the proxy does"_s);
    if (url.host().isEmpty())
        return refuse(u"the proxy address names no host"_s);
    if (!url.path().isEmpty() && url.path() != u"/")
        return refuse(u"a proxy address has no path (\"%1\")"_s.arg(url.path()));
    if (url.hasQuery() || url.hasFragment())
        return refuse(u"a proxy address has no query or fragment"_s);
    setting.kind_ = Kind::Server;
    setting.scheme_ = scheme;
    setting.host_ = url.host(QUrl::FullyEncoded);
    setting.port_ = url.port(usualPort);
    return setting;
}

QString ProxySetting::Server() const {
    if (kind_ != Kind::Server)
        return {};
    const QString host = host_.contains(u':') ? u'[' + host_ + u']' : host_;
    return u"%1://%2:%3"_s.arg(scheme_, host, QString::number(port_));
}

QStringList ProxySetting::EngineSwitches() const {
    switch (kind_) {
    case Kind::Desktop:
        return {};
    case Kind::Direct:
        return {u"--no-proxy-server"_s};
    case Kind::Server:
        break;
    }
    return {u"--proxy-server="_s + Server()};
}

namespace {

QString Variable(const QProcessEnvironment& environment, const QString& name) {
    // The lower-case name wins; one that is unset or empty falls back to upper case, as http_proxy
    // to HTTP_PROXY.
    const QString value = environment.value(name);
    return value.isEmpty() ? environment.value(name.toUpper()) : value;
}

} // namespace

QStringList ProxySetting::DesktopSwitches(const QProcessEnvironment& environment) {
    const QString all = Variable(environment, u"all_proxy"_s).trimmed();
    const QString scheme = all.section(u"://"_s, 0, 0).toLower();
    if (!all.contains(u"://") || !scheme.startsWith(u"socks") ||
        !Variable(environment, u"auto_proxy"_s).isEmpty())
        return {};
    // "socks" and "socks5h" name SOCKS5 too (the proxy resolves names, as the engine's does).
    const QString socks =
        (scheme == u"socks4" ? u"socks4://"_s : u"socks5://"_s) + all.section(u"://"_s, 1);
    QStringList rules;
    for (const QString& own : {u"http"_s, u"https"_s})
        if (const QString proxy = Variable(environment, own + u"_proxy"_s).trimmed();
            !proxy.isEmpty() && !proxy.contains(u' '))
            rules << own + u'=' + proxy;
    rules << u"socks="_s + socks;
    QStringList switches{u"--proxy-server="_s + rules.join(u';')};
    QStringList exceptions;
    for (const QString& entry :
         Variable(environment, u"no_proxy"_s).split(u',', Qt::SkipEmptyParts))
        if (const QString trimmed = entry.trimmed(); !trimmed.isEmpty() && !trimmed.contains(u' '))
            exceptions << trimmed;
    if (!exceptions.isEmpty())
        switches << u"--proxy-bypass-list="_s + exceptions.join(u',');
    return switches;
}

QString ProxySetting::FromEnvironment(const QUrl& address, const QProcessEnvironment& environment) {
    const auto variable = [&](const QString& name) { return Variable(environment, name); };
    const QString host = address.host().toLower();
    for (const QString& entry : variable(u"no_proxy"_s).split(u',', Qt::SkipEmptyParts)) {
        // The port is cut off and a leading dot dropped: ".corp.example:8080" becomes
        // corp.example, which covers corp.example and erp.corp.example but not mycorp.example, as
        // a dot must stand before the matched ending.
        QString excluded = entry.trimmed().toLower().section(u':', 0, 0);
        if (excluded == u"*")
            return {};
        if (excluded.startsWith(u'.'))
            excluded.remove(0, 1);
        if (!excluded.isEmpty() && (host == excluded || host.endsWith(u'.' + excluded)))
            return {};
    }
    // A PAC address goes before the single proxies, and the proxy for the address's own scheme
    // before all_proxy.
    const QString pac = variable(u"auto_proxy"_s);
    if (!pac.isEmpty())
        return pac;
    const QString own = variable(address.scheme().toLower() + u"_proxy"_s);
    return own.isEmpty() ? variable(u"all_proxy"_s) : own;
}
