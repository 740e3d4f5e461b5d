// Whether an address that reaches the program from outside (a launcher's action, through
// "--open"; a later start's, handed over) is one the deployment opens: a web address of its
// own sites, the site of its address ("u") and the hosts it names ("sites"), over https, or
// over http when its own address is http. corvella-ini writes only such addresses into a
// launcher, and the program opens no other.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace OutsideAddress {

// Empty when the deployment whose address is `first` and whose other hosts are `sites` opens
// `address`; else why not, as one line that names it.
QString Refusal(const QUrl& address, const QUrl& first, const QStringList& sites);

} // namespace OutsideAddress
