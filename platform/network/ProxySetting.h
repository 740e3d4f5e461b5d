// The deployment's own proxy, as its settings write it ("proxy"): "http://HOST:PORT",
// "https://HOST:PORT" (a proxy spoken to over TLS), "socks5://HOST:PORT", or "direct" for no
// proxy at all; absent or empty, the pages use the desktop's proxy as a browser there would
// (the proxy variables, a PAC address, the desktop's own settings). A port left out is the
// scheme's usual one. A user name or password is refused: the proxy asks for them, and the
// program asks the user.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QUrl;

class ProxySetting {
  public:
    enum class Kind { Desktop, Direct, Server };

    // `error` says why a value is refused; a refused value leaves the desktop's proxy.
    static ProxySetting Parse(const QString& value, QString* error = nullptr);

    Kind How() const { return kind_; }
    // "scheme://host:port" for a server; empty otherwise.
    QString Server() const;
    // The engine's switches that make it so (none for the desktop's proxy).
    QStringList EngineSwitches() const;

    // The engine's switches for the desktop's variables where the engine alone would read them
    // otherwise than the desktop means: a SOCKS proxy in all_proxy (the engine takes any
    // all_proxy for an HTTP proxy). Its rules then come from the variables: http_proxy and
    // https_proxy for their schemes, the SOCKS proxy for the rest, no_proxy as the
    // exceptions. None otherwise (and none with a PAC address).
    static QStringList DesktopSwitches(const QProcessEnvironment& environment);

    // The proxy the desktop's variables name for an address, as a user would recognise it
    // ("http://proxy:3128", or the PAC file's address); empty when they name none or
    // `no_proxy` leaves the address out.
    static QString FromEnvironment(const QUrl& address, const QProcessEnvironment& environment);

    bool operator==(const ProxySetting&) const = default;

  private:
    Kind kind_ = Kind::Desktop;
    QString scheme_, host_;
    int port_ = 0;
};
