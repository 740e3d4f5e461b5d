// Text from outside (a site, a server, a file of settings) as corvella-ini passes it on: a
// terminal or a package's control file takes nothing of it for more than text. Control
// characters are C0 (but the line's end and the tab), DEL, C1, and the marks that turn the
// direction of what follows (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
#pragma once

#include <QChar>
#include <QString>

namespace PlainText {

// Whether `c` is such a character; the line's end and the tab count as well.
bool IsControl(QChar c);
// `text` with each control character but the line's end and the tab written as \uXXXX
// ("\u001b]0;title\u0007" for a window title's escape), as corvella-ini prints.
QString Escaped(const QString& text);
// The first control character of `text`, line's end and tab included; a null QChar when none.
QChar FirstControl(const QString& text);

} // namespace PlainText
