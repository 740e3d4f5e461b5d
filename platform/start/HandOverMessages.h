// What a later start and the running program say to each other over the deployment's
// socket: the later start sends Request, a space, its startup id (may be empty) and "\n"; one
// given an address (OpenRequest) sends Open, a space, the address in its encoded form (no
// spaces), a space, its startup id and "\n". The running program answers Done once it has
// taken over, or Refused, a space and why (one line) when it does not open the address.
#pragma once

#include <QByteArray>

namespace HandOverMessages {
inline const QByteArray Request = QByteArrayLiteral("activate");
inline const QByteArray Open = QByteArrayLiteral("open");
inline const QByteArray Done = QByteArrayLiteral("done\n");
inline const QByteArray Refused = QByteArrayLiteral("refused");
// The longest line either side reads.
inline constexpr qint64 LineLimit = 16384;
// How long a later start waits for the running program, which may still be starting.
inline constexpr int AnswerMs = 10000;
} // namespace HandOverMessages
