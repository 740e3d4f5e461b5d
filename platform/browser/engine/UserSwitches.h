// The engine's switches a user gives (in QTWEBENGINE_CHROMIUM_FLAGS or after --webEngineArgs on
// the command line) while the organisation manages a key: only those of the list below are
// kept, switches that change nothing the organisation manages (drawing, scale, fonts, the
// engine's own log, how many renderers); every other one is left out, and each left out is
// named with what it touches (the proxy, the certificates, the sandbox, remote debugging, or
// only that it is not on the list). Without a managed key every switch of the user's is kept.
//
// The sandbox: the engine's sandbox cannot run as root, so a root start keeps its sandbox
// switches (and QTWEBENGINE_DISABLE_SANDBOX, which the scripts and tests set as root); root
// writes the policies anyway. Any other user keeps the sandbox under a managed key: their
// switches that loosen it and QTWEBENGINE_DISABLE_SANDBOX are left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace UserSwitches {

// The switches the list keeps, by name (without the leading dashes).
const QStringList& Kept();

// The words of QTWEBENGINE_CHROMIUM_FLAGS as the engine splits them (spaces, with text in
// double quotes taken as one word and the quotes dropped).
QStringList Split(const QByteArray& flags);

// What `engineSwitch` touches that the organisation may manage: "the proxy",
// "the certificates", "the sandbox", "remote debugging"; empty for anything else.
QString Touches(const QString& engineSwitch);

// Whether a user's `engineSwitch` is kept under a managed key, for a start as root or not.
bool KeptUnderPolicy(const QString& engineSwitch, bool root);

// Why a switch is left out, for the log: what it touches, or that it is not on the list.
QString WhyLeftOut(const QString& engineSwitch);

// The engine's own variables that are taken out of the environment under a managed key, each
// with what it touches: QTWEBENGINE_REMOTE_DEBUGGING, and QTWEBENGINE_DISABLE_SANDBOX but for
// root.
std::vector<std::pair<const char*, QString>> VariablesLeftOut(bool root);

} // namespace UserSwitches
