// How the browser puts its pages on screen.
//
// With a GL renderer that runs on the graphics hardware the engine composites with GL, and
// the window's own widgets are blended over its output on every repaint. When the system's
// only GL is a rasteriser on the CPU (a virtual machine, a remote or virtual X display),
// every such repaint of the whole window costs a CPU frame: a progress step alone takes
// 10-20 ms. There the engine composites in software instead, as browsers themselves do
// without a usable GPU.
//
// Finding out which GL the system has means loading it and making a context: on a CPU
// rasteriser that alone took about 100 ms of every start (the GL libraries, the rasteriser's
// compiler, a first context), all for a GL nothing then draws with. An X display that offers
// no way to render on the hardware directly can only have a CPU rasteriser, so there the
// choice is made before the application object, and Qt loads no GL at all.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Compositing {

// True for a GL_RENDERER string of a CPU rasteriser, and for none at all (no usable GL).
bool IsSoftwareRenderer(const QString& renderer);

// True for a line Qt or the browser engine prints at start only because it finds no GL or
// Vulkan to draw with (Qt 6.4 and 6.8 print different ones). Once the browser composites in
// software these say nothing but the choice made, and the program leaves them out of its output.
bool IsNoGpuComplaint(const QString& message);

// Each platform's file: which of `extensions` the display the program is about to connect to
// offers; nothing when that cannot be told (no X display, no connection).
std::optional<QStringList> OfferedByDisplay(const QStringList& extensions);

// Before the application object, once the window-system plugin is chosen, with the program's
// arguments: composites in software, with Qt's GL switched off (QT_XCB_GL_INTEGRATION=none),
// when the program will run on an X display that offers none of the X extensions through
// which a client's GL reaches the graphics hardware (DRI3, DRI2, NV-GLX).
// Leaves everything to Choose() when the user set QT_QUICK_BACKEND (or QMLSCENE_DEVICE) or
// QT_XCB_GL_INTEGRATION, when another plugin than X11's comes first (the environment, or a
// -platform argument), and when a preloaded library may bring a GL of its own (LD_PRELOAD). The
// complaints IsNoGpuComplaint() knows are then left out of the output.
void ChooseBeforeApplication(const QStringList& arguments);

// Picks the browser's compositing for this system, unless ChooseBeforeApplication() did. Call
// once the application object exists and before the first browser is made. An explicit
// QT_QUICK_BACKEND (or QMLSCENE_DEVICE) in the environment is left to decide on its own. When
// this chooses software, the complaints IsNoGpuComplaint() knows are left out from then on.
void Choose();

} // namespace Compositing
