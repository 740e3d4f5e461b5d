// The hosts an organisation lets its deployments' windows show ("addresses"): host names
// separated by commas or spaces, "*.corp.example" for every host under corp.example (and
// corp.example itself), a bare name for that host alone. The window and its frames show no
// other (Allows); a web address of another host goes to the desktop's browser only from the
// user's own click on its link (BrowserPage). An empty list lets every host be shown.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace AddressAllowList {

// The entries as patterns ("*.corp.example", "intranet"); those that are neither a host name
// nor "*." and one go to `rejected` when given.
QStringList Parse(const QString& value, QStringList* rejected = nullptr);

// Whether the window, or any frame in it, may show `address` under `patterns`: every address
// when there are none; otherwise an http or https address of a host the patterns name (in
// the one form of SiteRule::Normalized, whatever the spelling), a blob: address made by a
// document of such a host, a frame's empty document (about:blank, about:srcdoc) and the
// program's own pages (qrc:). Nothing else: data:, file:, filesystem: and any other scheme
// show what no listed host serves.
bool Allows(const QStringList& patterns, const QUrl& address);
// Whether `address` is an http or https address of a host the patterns name.
bool Listed(const QStringList& patterns, const QUrl& address);

} // namespace AddressAllowList
