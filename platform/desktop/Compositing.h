// How the browser puts its pages on screen.
//
// With a GL renderer that runs on the graphics hardware the engine composites with GL, and
// the window's own widgets are blended over its output on every repaint. When the system's
// only GL is a rasteriser on the CPU (a virtual machine, a remote or virtual X display),
// every such repaint of the whole window costs a CPU frame: a progress step alone takes
// 10-20 ms. There the engine composites in software instead, as browsers themselves do
// without a usable GPU.
#pragma once

#include <QString>

namespace Compositing {

// True for a GL_RENDERER string of a CPU rasteriser, and for none at all (no usable GL).
bool IsSoftwareRenderer(const QString& renderer);

// Picks the browser's compositing for this system. Call once the application object exists
// and before the first browser is made. An explicit QT_QUICK_BACKEND (or QMLSCENE_DEVICE)
// in the environment is left to decide on its own.
void Choose();

} // namespace Compositing
