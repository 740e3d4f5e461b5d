// What the program's own process gives back while its page sleeps hidden in the tray: the
// cached resources of the view's scene graph (QQuickWindow::releaseResources; the view's next
// frame, when it is shown again, makes what it needs), the window's backing store (the picture
// of the whole window the desktop is shown, shared with the X server where it offers that; the
// window's first paint when it is shown makes it again at the window's size), the pixmap
// cache, and the free memory its heap keeps (malloc_trim), once the page fell asleep and
// again once its renderer went.
// What the heap holds is said for debugging (mallinfo2), before and after.
#pragma once

class QWebEnginePage;

namespace PageMemory {

void Release(QWebEnginePage* page);

} // namespace PageMemory
