#include "platform/forms/Form.h"

#include "platform/start/StartupTimeline.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGlobal>
#include <utility>

void TForm::SetWindowState(TWindowState state) {
    Qt::WindowStates states = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMinimized)
        states |= Qt::WindowMinimized;
    else if (state == wsMaximized)
        states |= Qt::WindowMaximized;
    // On a hidden window this only records the state for the next show.
    setWindowState(states);
}

void TForm::Show() {
    // Only a window coming back from the tray can meet a late echo of its minimise: the
    // window manager may map it iconic once more, reporting a minimise nobody asked for.
    restoring_ = shownOnce_ && !isVisible();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm::ShowMinimizedAtStart() {
    // The window manager ignores a minimise for a window it has not taken yet: the window is
    // shown, and minimised as soon as it is on screen.
    minimizeWhenShown_ = true;
    show();
}

void TForm::CarryOutPendingMinimize() {
    if (minimizeWhenShown_) {
        minimizeWhenShown_ = false;
        showMinimized();
    }
}

void TForm::ShowAtStart(TWindowState state) {
    if (state == wsMinimized)
        ShowMinimizedAtStart();
    else if (state == wsMaximized)
        showMaximized();
    else
        Show();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (IsMainForm() && !isMinimized())
        mainFormOwner_->MainFormRestored();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    if (position_ == poScreenCenter) {
        placing_ = true;
        placingScreen_ = screen();
        CentreOnScreen();
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
        // The window manager reports its frame only once it has taken the window: the client
        // size is corrected then, so that the outer size is the one asked for.
        UpdateSystemFrame();
        if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
            if (!exposedOnce_)
                StartupTimeline::Mark("window on screen");
            exposedOnce_ = true;
            // Mapped again: a minimise reported from now on is the user's.
            if (restoring_)
                ReturnToWhereHidden();
            TakeKeyboardBack();
            placing_ = restoring_ = false;
            CarryOutPendingMinimize();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A window hidden to the tray keeps the window system's focus as far as Qt's windows go, so
// Qt's widgets, which forgot their active window as it was hidden, are never told it is active
// again when it comes back: no widget of it had the keyboard, and a page in it took no key.
void TForm::TakeKeyboardBack() {
    // Qt 6.8 deprecates this for activateWindow(), which asks the window system: it already
    // gave this window the focus, and only Qt's widgets are to be told.
    if (QGuiApplication::focusWindow() == windowHandle() && !isActiveWindow()) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
    }
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CarryOutPendingMinimize();
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous())
        return;
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (isMinimized() && restoring_) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    if (isMinimized() && !(old & Qt::WindowMinimized) && IsMainForm()) {
        // The window manager reports a minimise after the fact: the application's minimise
        // operation carries it out.
        mainFormOwner_->MainFormMinimized();
    }
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (shownOnce_ && windowHandle() && !event->spontaneous())
        hiddenAt_ = FramePosition();
}

QPoint TForm::FramePosition() const {
    const QMargins frame = geometry_.SystemFrame();
    return windowHandle()->position() - QPoint(frame.left(), frame.top());
}

// A window shown again comes back where it was hidden. Now and then (about one restore in
// twenty under openbox) the window manager maps it again with the window itself where its
// frame was, a frame's height higher each time; it is put back.
void TForm::ReturnToWhereHidden() {
    const std::optional<QPoint> where = std::exchange(hiddenAt_, std::nullopt);
    if (!where || !windowHandle() || FramePosition() == *where ||
        !QGuiApplication::screenAt(*where + rect().center()))
        return;
    const QMargins frame = geometry_.SystemFrame();
    windowHandle()->setPosition(*where + QPoint(frame.left(), frame.top()));
}
