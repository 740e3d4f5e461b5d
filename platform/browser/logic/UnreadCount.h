// The unread count a site shows in its title, as chat and mail sites write it: "(3) Inbox",
// "Inbox (3)", "[3] Chat", "(99+) Inbox".
#pragma once

#include <QString>

namespace UnreadCount {

// The count in `title`; 0 when it shows none. "99+" counts as 100.
int FromTitle(const QString& title);

} // namespace UnreadCount
