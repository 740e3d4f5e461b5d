// The cookies a profile keeps on the disk: what the engine wrote into the cookie files
// ("Cookies", SQLite) of the profiles under a home folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Each cookie of the cookie files under `home`, as `line` writes it from the cookie's host,
// name and value; nothing for a cookie `line` gives an empty text. A file that cannot be read
// is a line of its own, naming it and why.
QStringList CookiesOnDisk(const QString& home,
                          const std::function<QString(const QString& host, const QString& name,
                                                      const QString& value)>& line);
