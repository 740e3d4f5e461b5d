#include "platform/browser/page/CertificateRefusal.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/OwnPages.h"
#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <optional>

namespace {

// The reasons' texts, in the user's language (the page's own, as the catalogues have them).
class RefusalText {
    Q_DECLARE_TR_FUNCTIONS(BrowserPage)
};

} // namespace

void CertificateRefusal::Decide(QWebEngineCertificateError& error) {
    using Verdict = TrustedCertificates::Verdict;
    const QString host = error.url().host();
    const QList<QSslCertificate> chain = error.certificateChain();
    const QString fingerprint =
        chain.isEmpty() ? QString() : TrustedCertificates::Fingerprint(chain.first());
    // Only an issuer the engine does not know can be made good, and only by a certificate the
    // deployment trusts: a wrong name, a date, a revocation the engine reports stay refused
    // (it reports the issuer before them, so the trusted chain is checked for them again).
    std::optional<Verdict> verdict;
    if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
        error.isOverridable() && check_)
        verdict = check_(chain, host);
    if (verdict == Verdict::Trusted) {
        qCInfo(lcBrowser).noquote()
            << u"accepted the certificate of %1, trusted by this deployment (SHA-256 %2)"_s.arg(
                   host, fingerprint);
        error.acceptCertificate();
        return;
    }
    // What is wrong: the deployment's check where it looked, otherwise the engine's word.
    const Verdict why = verdict ? *verdict : [&] {
        switch (error.type()) {
        case QWebEngineCertificateError::CertificateAuthorityInvalid:
            return Verdict::NotTrusted;
        case QWebEngineCertificateError::CertificateCommonNameInvalid:
            return Verdict::WrongHost;
        case QWebEngineCertificateError::CertificateDateInvalid:
            return Verdict::NotValidNow;
        default:
            return Verdict::Unsound;
        }
    }();
    QString reason;
    if (error.type() == QWebEngineCertificateError::CertificateRevoked)
        reason = RefusalText::tr("The site's certificate has been revoked.");
    else if (why == Verdict::NotTrusted)
        reason =
            RefusalText::tr("The site's certificate was issued by an authority this program does "
                            "not trust.");
    else if (why == Verdict::WrongHost)
        reason = RefusalText::tr("The site's certificate is for another host name.");
    else if (why == Verdict::NotValidNow)
        reason = RefusalText::tr("The site's certificate has expired or is not valid yet.");
    else
        reason = RefusalText::tr("The site's certificate is not valid.");
    qCWarning(lcBrowser).noquote() << u"certificate refused for %1: %2 (SHA-256 %3)"_s.arg(
        host, error.description(), fingerprint);
    refused_ = {error.url(), reason, fingerprint, why == Verdict::NotTrusted};
    error.rejectCertificate();
}

bool CertificateRefusal::ShowIfRefused(QWebEnginePage* page, const QWebEngineLoadingInfo& info) {
    if (info.errorDomain() != QWebEngineLoadingInfo::CertificateErrorDomain ||
        info.url() != refused_.url)
        return false;
    OwnPages::Show(page,
                   OwnPages::RefusedCertificate(refused_.url, refused_.reason, refused_.fingerprint,
                                                refused_.untrustedIssuer));
    refused_ = {};
    return true;
}
