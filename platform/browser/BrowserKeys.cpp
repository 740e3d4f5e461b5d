/*
 * Turns key presses, wheel turns and mouse buttons into actions on a web view. One event filter
 * sits on three widgets and tells them apart by `watched`: the view's parent brings keys and wheel
 * turns, the view itself tells of new children, and the engine's input widget brings mouse
 * buttons. Returning true ends an event there; false lets it go on.
 */
#include "platform/browser/BrowserKeys.h"

#include "platform/browser/PagePrinter.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineView>
#include <QWheelEvent>
#include <array>

namespace {
// The zoom levels of a desktop browser.
constexpr std::array<qreal, 17> Levels = {0.25, 1.0 / 3, 0.5,  2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1,
                                          1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
} // namespace

// The view must already have its parent: it is looked up once here, and without one no keys or
// wheel turns arrive. The view owns this object.
BrowserKeys::BrowserKeys(QWebEngineView* view) : QObject(view), view_(view) {
    view_->installEventFilter(this);
    if (QWidget* parent = view_->parentWidget())
        parent->installEventFilter(this);
    WatchInput();
}

// Levels must stay in ascending order. The margin of 0.001 keeps a slightly inexact factor from
// stepping onto its own level: 0.333 goes in to 0.5, not to 1/3. A factor between levels goes to
// the nearest one in that direction, so 1.05 goes in to 1.1 and out to 1.0.
qreal BrowserKeys::ZoomStep(qreal factor, bool in) {
    if (in) {
        for (qreal level : Levels)
            if (level > factor + 0.001)
                return level;
        return Levels.back();
    }
    // Searched from the top, so the first level below the factor is the closest: 1.0 gives 0.9. At
    // 0.25 none is lower and it stays there.
    for (auto it = Levels.rbegin(); it != Levels.rend(); ++it)
        if (*it < factor - 0.001)
            return *it;
    return Levels.front();
}

// The engine's input widget is a child of the view that comes and goes with the renderer.
void BrowserKeys::WatchInput() {
    // There may be no input widget yet; a later ChildAdded leads here again. Installing the same
    // filter twice is harmless, as Qt keeps it once.
    if (QWidget* input = view_->focusProxy())
        input->installEventFilter(this);
}

bool BrowserKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->parentWidget()) {
        if (event->type() == QEvent::KeyPress)
            return Key(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Wheel)
            return Wheel(static_cast<QWheelEvent*>(event));
        return false;
    }
    if (watched == view_) {
        if (event->type() == QEvent::ChildAdded)
            WatchInput();
        return false;
    }
    // Only the input widget is left at this point.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            view_->triggerPageAction(button == Qt::BackButton ? QWebEnginePage::Back
                                                              : QWebEnginePage::Forward);
            // The press is taken, so the page does not see it as well.
            return true;
        }
    }
    return false;
}

bool BrowserKeys::Key(QKeyEvent* event) {
    // The keypad flag is masked out, so that Ctrl+0 on the keypad passes the exact comparisons
    // below.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    auto page = [this](QWebEnginePage::WebAction action) { view_->triggerPageAction(action); };
    // Most shortcuts need exactly their modifiers; zooming in and out allows Shift too, as plus is
    // a shifted key on many keyboards. Esc counts only during a load and is otherwise left alone.
    if ((key == Qt::Key_F5 && mods == Qt::NoModifier) ||
        (key == Qt::Key_R && mods == Qt::ControlModifier))
        page(QWebEnginePage::Reload);
    else if ((key == Qt::Key_F5 && mods == Qt::ControlModifier) ||
             (key == Qt::Key_R && mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        page(QWebEnginePage::ReloadAndBypassCache);
    else if (key == Qt::Key_Left && mods == Qt::AltModifier)
        page(QWebEnginePage::Back);
    else if (key == Qt::Key_Right && mods == Qt::AltModifier)
        page(QWebEnginePage::Forward);
    else if (key == Qt::Key_Escape && mods == Qt::NoModifier && view_->page()->isLoading())
        page(QWebEnginePage::Stop);
    else if ((key == Qt::Key_Plus || key == Qt::Key_Equal) && (mods & Qt::ControlModifier) &&
             !(mods & Qt::AltModifier))
        view_->setZoomFactor(ZoomStep(view_->zoomFactor(), true));
    else if (key == Qt::Key_Minus && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        view_->setZoomFactor(ZoomStep(view_->zoomFactor(), false));
    else if (key == Qt::Key_0 && mods == Qt::ControlModifier)
        view_->setZoomFactor(1.0);
    else if (event->matches(QKeySequence::Print))
        PagePrinter::Print(view_);
    else
        return false;
    return true;
}

bool BrowserKeys::Wheel(QWheelEvent* event) {
    // A purely sideways turn has y at 0 and no zoom direction, so it is passed on.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0)
        return false;
    // Only the sign counts: from 1.0, a delta of 120 or 240 gives 1.1, and -120 gives 0.9.
    view_->setZoomFactor(ZoomStep(view_->zoomFactor(), event->angleDelta().y() > 0));
    return true;
}
