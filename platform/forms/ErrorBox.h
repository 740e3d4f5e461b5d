// The two boxes an error ends in: the standard error box, for an exception that escaped an
// event handler (the program goes on), and the last-resort box, for one that escaped the
// program's start (the program ends).
#pragma once

#include <QString>
#include <exception>

class Exception;
class QWidget;

namespace ErrorBox {
// The standard box's text: the message, with "." added when its last character sorts
// above ".".
QString Text(const QString& message);
// The standard error box: the exception's message under `caption` (the application's title),
// with the stop icon and one OK button, owned by `owner`.
void Show(const Exception& e, const QString& caption, QWidget* owner);
} // namespace ErrorBox

// The last-resort report for an error nobody handled: a task-modal "Application Error" box.
void ShowLastResortError(const std::exception& e);
