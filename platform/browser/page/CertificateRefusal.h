// A page's answer to a server's certificate the engine doubts: accepted when the public roots
// do not know its issuer and the deployment trusts it (the check the Browser gives the page);
// every other certificate error is refused, and when the refused load fails, a page of ours
// says what is wrong, the host and the certificate's fingerprint. Nothing offers to go on.
#pragma once

#include "platform/network/TrustedCertificates.h"

#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <functional>

class QWebEngineCertificateError;
class QWebEnginePage;

class CertificateRefusal {
  public:
    // The verdict of the deployment's trusted certificates on a server's chain for a host.
    using Check = std::function<TrustedCertificates::Verdict(const QList<QSslCertificate>& chain,
                                                             const QString& host)>;
    void SetCheck(Check check) { check_ = std::move(check); }

    // Accepts or refuses, and keeps what was refused for the main frame's load.
    void Decide(QWebEngineCertificateError& error);
    // A load of `page` failed: when it is the refused one, our page takes the engine's place.
    // Whether it was.
    bool ShowIfRefused(QWebEnginePage* page, const QWebEngineLoadingInfo& info);

  private:
    Check check_;
    // The last certificate refused: its page is shown when its load fails.
    struct Refusal {
        QUrl url;
        QString reason, fingerprint;
        bool untrustedIssuer = false;
    } refused_;
};
