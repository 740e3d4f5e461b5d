/*
 * Binds a deployment's folder into a callable that loads the trusted certificates anew whenever it
 * is asked about a chain. The callable holds its own copy of the path, so it can outlive the call
 * that made it.
 */
#include "platform/browser/services/CertificateCheck.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/network/TrustedCertificates.h"

CertificateRefusal::Check CertificateCheck::For(const QString& deploymentFolder) {
    return [deploymentFolder](const QList<QSslCertificate>& chain, const QString& host) {
        QStringList problems, refused;
        const auto trusted = TrustedCertificates::Load(
            TrustedCertificates::FolderIn(deploymentFolder), &problems, &refused);
        // Neither list ends the check: each entry is logged, and the chain is still put to
        // whatever Load returned.
        for (const QString& why : refused)
            qCWarning(lcBrowser).noquote()
                << QStringLiteral("%1; its certificates are not trusted").arg(why);
        for (const QString& file : problems)
            qCWarning(lcBrowser).noquote()
                << QStringLiteral("%1 holds no certificate in PEM form; left out").arg(file);
        return trusted.Check(chain, host);
    };
}
