// The engine draws a view's page in a Qt Quick widget, which renders into a window of its own
// that is never shown (Qt names it "Offscreen"). Screen readers list every top-level window of
// the program, so they would list that one beside the program's real windows. Made a desktop
// window, the kind Qt leaves out of the program's top-level windows, it is listed no more; it
// is still the one the page is drawn into.
#pragma once

class QWebEngineView;

namespace InnerWindow {

// Keeps the inner windows of `view`, those it has and those its renderers bring, from the
// program's list of windows.
void KeepFromScreenReaders(QWebEngineView* view);

} // namespace InnerWindow
