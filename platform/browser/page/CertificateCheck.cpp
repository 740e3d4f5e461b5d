/*
 * Builds the function a page's certificate refusals ask for a verdict. For only captures its
 * settings; the work happens when the function is called with a chain and a host. Unless
 * everywhere is set, a host outside the deployment's sites is turned away first; then the
 * deployment's folder is asked, and the organisation's folder after it. LoadSaying reads a folder
 * and logs what was left out.
 */
#include "platform/browser/page/CertificateCheck.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/SiteRule.h"
#include "platform/network/TrustedCertificates.h"

namespace {

TrustedCertificates LoadSaying(const QString& folder) {
    QStringList problems, refused;
    const auto trusted = TrustedCertificates::Load(folder, &problems, &refused);
    for (const QString& why : refused)
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("%1; its certificates are not trusted").arg(why);
    for (const QString& file : problems)
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("%1 holds no certificate in PEM form; left out").arg(file);
    return trusted;
}

} // namespace

CertificateRefusal::Check CertificateCheck::For(const QString& deploymentFolder,
                                                const QString& organisationFolder,
                                                const QUrl& address, const QStringList& ownHosts,
                                                bool everywhere) {
    return [deploymentFolder, organisationFolder, address, ownHosts,
            everywhere](const QList<QSslCertificate>& chain, const QString& host) {
        // SiteRule compares addresses, so the bare host is made into one.
        QUrl asked;
        asked.setScheme(u"https"_s);
        asked.setHost(host);
        if (!everywhere && SiteRule::Leaves(asked, address, ownHosts)) {
            qCInfo(lcBrowser).noquote()
                << QStringLiteral("the certificates this deployment trusts hold for its own "
                                  "sites only, not for %1")
                       .arg(host);
            return TrustedCertificates::Verdict::NotTrusted;
        }
        // The certificate's names against the host in its one form (an IDN in ASCII, without
        // the trailing dot the address may carry).
        const QString name = SiteRule::Normalized(host);
        const auto verdict =
            LoadSaying(TrustedCertificates::FolderIn(deploymentFolder)).Check(chain, name);
        // The organisation's authorities are asked only after NotTrusted: a WrongHost from the
        // deployment's folder, say, is final. An empty organisation folder ends the search as
        // well.
        if (verdict != TrustedCertificates::Verdict::NotTrusted || organisationFolder.isEmpty())
            return verdict;
        return LoadSaying(organisationFolder).Check(chain, name);
    };
}
