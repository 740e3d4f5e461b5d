// What a later start and the running program say to each other over the deployment's
// socket: the later start sends Request, a space, its startup id (may be empty) and "\n";
// the running program answers Done once it has taken over.
#pragma once

#include <QByteArray>

namespace HandOverMessages {
inline const QByteArray Request = QByteArrayLiteral("activate");
inline const QByteArray Done = QByteArrayLiteral("done\n");
// How long a later start waits for the running program, which may still be starting.
inline constexpr int AnswerMs = 10000;
} // namespace HandOverMessages
