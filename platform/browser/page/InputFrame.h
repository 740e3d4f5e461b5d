// Where the user's input is in a page: in its top document, or in which of its frames. Asked of
// the page's top document in the program's own script world, whose view of the document no
// script of the page or of a frame can change: the document's focused element, and the frame
// it is, frame by frame down as far as the frames are of the top document's origin. A click or
// a key in a frame moves the focus into it.
#pragma once

#include <QUrl>
#include <functional>

class QWebEnginePage;

namespace InputFrame {

struct Place {
    bool inFrame = false;
    // The address of the document that has the input: the top document's, or the frame's (as
    // its element names it where its document is of another origin); empty when it cannot be
    // told.
    QUrl address;
};

// Finds it in `page` and calls `found` with it, later. A page that cannot tell (it is going, or
// its document does not answer) gives a frame whose address cannot be told.
void Find(QWebEnginePage* page, std::function<void(const Place&)> found);

} // namespace InputFrame
