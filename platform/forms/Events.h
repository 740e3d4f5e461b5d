// Event handler types of the components. A window description binds handlers to component
// events by name; the types must match.
#pragma once

#include <QString>
#include <functional>
#include <variant>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TProgressChangeEvent = std::function<void(QObject* Sender, int Progress, int ProgressMax)>;
using TEventHandler = std::variant<TNotifyEvent, TProgressChangeEvent>;
