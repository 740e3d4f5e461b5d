// The check a page's certificate refusals ask (CertificateRefusal::SetCheck): what the
// certificates the deployment trusts ("certificates" in its folder) say of a chain. The folder
// is read at each refusal, so that a certificate an administrator trusts in the meantime counts
// at the next try; a file that holds no certificate is said and left out.
#pragma once

#include "platform/browser/page/CertificateRefusal.h"

#include <QString>

namespace CertificateCheck {

// `organisationFolder`: the authorities the organisation has every deployment trust
// ("authorities"); empty for none.
CertificateRefusal::Check For(const QString& deploymentFolder,
                              const QString& organisationFolder = QString());

} // namespace CertificateCheck
