// Whether an address that reaches the program from outside (a launcher's action, through
// "--open"; a later start's, handed over) is one the deployment opens: a web address of its
// own sites, the site of its address ("u") and the hosts it names ("sites"), over https, or
// over http when its own address is http. corvella-ini writes only such addresses into a
// launcher, and the program opens no other. A link of a scheme the deployment's site handles
// (mailto:, LinkHandler) opens the site's page for it, itself held to the same rule.
#pragma once

#include "platform/start/LinkHandler.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace OutsideAddress {

// Empty when the deployment whose address is `first` and whose other hosts are `sites` opens
// `address`; else why not, as one line that names it.
QString Refusal(const QUrl& address, const QUrl& first, const QStringList& sites);

// What the deployment opens for `address`: a web address as it is, a link through the handler
// of its scheme among `handlers`; or why it opens nothing (one line that names it).
struct Opened {
    QUrl address;
    QString refusal;
};
Opened Resolve(const QUrl& address, const QUrl& first, const QStringList& sites,
               const QList<LinkHandler>& handlers);

} // namespace OutsideAddress
