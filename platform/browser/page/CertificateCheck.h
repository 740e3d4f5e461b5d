// The check a page's certificate refusals ask (CertificateRefusal::SetCheck): what the
// certificates the deployment trusts ("certificates" in its folder) say of a chain. They hold
// only for the deployment's own sites (the site of its address and the hosts it names), unless
// the deployment is told to trust them everywhere: an authority an organisation trusts for its
// own servers then vouches for no other host a page of the deployment reaches. The folder is
// read at each refusal, so that a certificate an administrator trusts in the meantime counts at
// the next try; a file that holds no certificate is said and left out.
#pragma once

#include "platform/browser/page/CertificateRefusal.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace CertificateCheck {

// `organisationFolder`: the authorities the organisation has every deployment trust
// ("authorities"); empty for none. `address`: the deployment's address ("u"); `ownHosts`: the
// hosts it names as its own ("sites", SiteRule::ParseHosts); `everywhere`: the authorities
// hold for every host (the organisation's "trust"), not only for the deployment's own sites.
CertificateRefusal::Check For(const QString& deploymentFolder, const QString& organisationFolder,
                              const QUrl& address, const QStringList& ownHosts, bool everywhere);

} // namespace CertificateCheck
