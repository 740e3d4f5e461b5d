// The client certificates a deployment keeps for sites that ask for one
// ("certificates/client" in its folder), and the answer to a site's request:
// - the deployment's certificates go into the profile's store before the first page loads; a
//   key protected by a password asks for it in a box, once a run (a wrong password asks
//   again; Cancel leaves that certificate out for the run); the password is neither kept nor
//   written anywhere;
// - the engine offers what fits the site's request from that store and from the user's NSS
//   database; exactly one is used without a question when the deployment's own site asks (the
//   site of its address, or a host its "sites" setting names), and any other host that asks
//   is asked about in a box near the page's window that names the host and the certificate
//   (Cancel sends none); several are offered in a box, none lets the site decide;
// - when several fit a request of the deployment's own site and exactly one of them matches
//   the organisation's rules ("certificate", CertificateRule.h), that one is sent without a
//   box; any other host, or none or several matching, gets the box.
#pragma once

#include "platform/network/CertificateRule.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QWebEngineClientCertificateSelection;
class QWebEngineProfile;
class QWidget;

class ClientCertificates : public QObject {
    Q_OBJECT
  public:
    // `address`: the deployment's address ("u"); `ownHosts`: the hosts it names as its own
    // ("sites", SiteRule::ParseHosts); `rules`: the organisation's ("certificate").
    ClientCertificates(QWebEngineProfile* profile, const QString& deploymentFolder,
                       const QUrl& address, const QStringList& ownHosts,
                       const QList<CertificateRule>& rules, QObject* parent);

    // Puts the deployment's certificates into the profile's store, asking for the passwords
    // they need; once (later calls do nothing).
    void Load();

    // Answers a site's request for a client certificate; boxes go near `owner`.
    void Choose(QWebEngineClientCertificateSelection selection, QWidget* owner) const;

  private:
    QWebEngineProfile* profile_;
    QString folder_;
    const QUrl address_;
    const QStringList ownHosts_;
    const QList<CertificateRule> rules_;
    bool loaded_ = false;
};
