// The hosts an organisation lets its deployments' windows show ("addresses"): host names
// separated by commas or spaces, "*.corp.example" for every host under corp.example (and
// corp.example itself), a bare name for that host alone. Anything else opens in the desktop's
// browser. An empty list lets every host be shown.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace AddressAllowList {

// The entries as patterns ("*.corp.example", "intranet"); those that are neither a host name
// nor "*." and one go to `rejected` when given.
QStringList Parse(const QString& value, QStringList* rejected = nullptr);

// Whether the window may show `address` under `patterns`: every address when there are none;
// otherwise only an http or https address of a host the patterns name, and the program's own
// pages (about:, data:, file: and the like are not the organisation's to list).
bool Allows(const QStringList& patterns, const QUrl& address);

} // namespace AddressAllowList
