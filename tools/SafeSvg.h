// Whether a scalable icon from a site may be installed as a launcher's icon: the desktop draws
// it in the user's session, so it must be a plain drawing. It is taken only when it parses as
// XML whose root is <svg>, with no document type (no entities, no external ones), no <script>,
// no event attributes (onload, onclick...) and no reference that leaves the file (an href or
// xlink:href that is neither "#..." nor "data:...").
#pragma once

#include <QByteArray>
#include <QString>

namespace SafeSvg {

// Empty when `data` is such a drawing, else why not.
QString Refusal(const QByteArray& data);

} // namespace SafeSvg
