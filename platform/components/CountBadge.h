// The unread count drawn over an icon: a red badge with the number in white at the bottom
// right ("99+" above 99), or a red dot at the top right for something new without a number.
// Drawn for the sizes trays use, 16 to 64 pixels, at 1x and 2x.
#pragma once

#include <QIcon>

namespace CountBadge {

// `icon` with `count` over it; `icon` itself for 0.
QIcon Over(const QIcon& icon, int count);
// What the badge says: "3", "99+"; empty for 0 or no number.
QString Text(int count);

} // namespace CountBadge
