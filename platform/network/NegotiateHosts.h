// The hosts a deployment lets ask for the Windows domain's sign-in ("negotiate"): the engine
// answers their Negotiate challenge with the user's Kerberos ticket, without a box. Written as
// host names separated by commas or spaces, like "sites"; "*.corp.example" stands for every
// host under corp.example, a bare name for itself.
#pragma once

#include <QString>
#include <QStringList>

namespace NegotiateHosts {

// The entries in the engine's pattern form ("*.corp.example", "intranet"); the ones that are
// neither a host name nor "*." and one go to `rejected` when given.
QStringList Parse(const QString& value, QStringList* rejected = nullptr);

// The engine's switches that name them (in the one form of SiteRule::Normalized, the spelling
// the engine's own list compares); none for none.
QStringList EngineSwitches(const QStringList& hosts);

} // namespace NegotiateHosts
