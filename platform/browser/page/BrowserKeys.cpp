/*
 * Turns key presses and the mouse's side buttons into page actions, zoom steps, printing and
 * searches. One event filter sits on the view, its parent and the engine's input widget, and the
 * object an event was bound for decides its path. Keys at the parent go straight to Key; those
 * bound for the input widget are taken early only during a load, when LoadKey accepts them. The
 * view itself is watched just for new children, so that a new input widget gets the filter too.
 */
#include "platform/browser/page/BrowserKeys.h"

#include "platform/browser/page/PagePrinter.h"
#include "platform/browser/page/PageZoom.h"
#include "platform/browser/windows/FindBar.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineView>

BrowserKeys::BrowserKeys(QWebEngineView* view, PageZoom* zoom)
    : QObject(view), view_(view), zoom_(zoom) {
    // The parent gets the filter once, here, while eventFilter asks for the current parent at each
    // event: the view must have its lasting parent before this object is made.
    view_->installEventFilter(this);
    if (QWidget* parent = view_->parentWidget())
        parent->installEventFilter(this);
    // Covers an input widget that exists already, for which no ChildAdded will come.
    WatchInput();
}

// The engine's input widget is a child of the view that comes and goes with the renderer; it
// is the view's focus proxy only once it is made.
void BrowserKeys::WatchInput(QObject* child) {
    // Installing the filter twice on one widget is harmless: Qt moves it to the front and calls it
    // once.
    if (child && child->isWidgetType())
        child->installEventFilter(this);
    else if (QWidget* input = view_->focusProxy())
        input->installEventFilter(this);
}

bool BrowserKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->parentWidget()) {
        if (event->type() == QEvent::KeyPress)
            return Key(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (watched == view_) {
        if (event->type() == QEvent::ChildAdded)
            WatchInput(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    // While a page loads, the keys that stop or reload it are the program's before the page's:
    // a page that has not drawn its first frame drops every key it is given, so they would
    // never come back.
    if (event->type() == QEvent::KeyPress && view_->page()->isLoading() &&
        LoadKey(static_cast<QKeyEvent*>(event)))
        return Key(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            view_->triggerPageAction(button == Qt::BackButton ? QWebEnginePage::Back
                                                              : QWebEnginePage::Forward);
            // Taking the press keeps it from the input widget, so the page does not act on it as
            // well.
            return true;
        }
    }
    return false;
}

bool BrowserKeys::LoadKey(const QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    // Ctrl+Shift+R passes, as Control is left once Shift is masked out; Shift+F5 does not.
    // Whatever passes needs a branch in Key.
    return (key == Qt::Key_Escape && mods == Qt::NoModifier) ||
           (key == Qt::Key_F5 && (mods & ~Qt::ControlModifier) == Qt::NoModifier) ||
           (key == Qt::Key_R && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier);
}

bool BrowserKeys::Key(QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    auto page = [this](QWebEnginePage::WebAction action) { view_->triggerPageAction(action); };
    // The order matters for Esc: during a load it stops the load, and only a later press closes
    // the find bar.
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
    else if (key == Qt::Key_Escape && mods == Qt::NoModifier && find_ && find_->isVisible())
        find_->Close();
    else if (event->matches(QKeySequence::Find))
        Find()->Open();
    else if (key == Qt::Key_F3 && (mods & ~Qt::ShiftModifier) == Qt::NoModifier)
        Find()->Next(mods & Qt::ShiftModifier);
    else if ((key == Qt::Key_Plus || key == Qt::Key_Equal) && (mods & Qt::ControlModifier) &&
             !(mods & Qt::AltModifier))
        zoom_->Step(true);
    else if (key == Qt::Key_Minus && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        zoom_->Step(false);
    else if (key == Qt::Key_0 && mods == Qt::ControlModifier)
        zoom_->Reset();
    else if (event->matches(QKeySequence::Print))
        PagePrinter::Print(view_);
    else
        return false;
    return true;
}

FindBar* BrowserKeys::Find() {
    // The QPointer turns null when the bar is destroyed, so the next search makes a new one.
    if (!find_)
        find_ = new FindBar(view_);
    return find_;
}
