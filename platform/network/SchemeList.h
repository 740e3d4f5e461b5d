// The schemes of addresses the program does not show itself (smb:, ssh:, an application's own
// scheme): such an address goes to the desktop's application for it, and a deployment can list
// the schemes that go there without a question (the setting "schemes").
#pragma once

#include <QString>
#include <QStringList>

namespace SchemeList {

// Whether an address of `scheme` (lower case) leaves the program for the desktop's
// application: any scheme but the web's, the local ones (file, data, blob, javascript...) and
// the engine's own.
bool LeavesTheProgram(const QString& scheme);

// Whether an address of `scheme` goes to the desktop's application without a question: mail
// (mailto) and telephone (tel) addresses, and the schemes of `listed` (Parse).
bool GoesWithoutAsking(const QString& scheme, const QStringList& listed);

// The schemes a deployment lists, written as scheme names separated by commas or spaces
// ("ssh, vnc", a trailing colon allowed), in lower case. Entries that are not scheme names,
// or name a scheme that never leaves the program, are left out and returned in `rejected`
// when given.
QStringList Parse(const QString& value, QStringList* rejected = nullptr);
// What is wrong with the setting `value` (the entries Parse leaves out), for a tool to say;
// empty when nothing is.
QString Problem(const QString& value);

} // namespace SchemeList
