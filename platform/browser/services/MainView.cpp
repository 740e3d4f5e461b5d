/*
 * Each getter starts from the guarded view pointer, so it gives null, or an empty icon, before Set
 * and after the view is destroyed.
 */
#include "platform/browser/services/MainView.h"

QWidget* MainView::Window() const {
    return view_ ? view_->window() : nullptr;
}

QWidget* MainView::WindowOnScreen() const {
    QWidget* window = Window();
    return window && window->isVisible() ? window : nullptr;
}

QIcon MainView::Icon() const {
    const QWidget* window = Window();
    return window ? window->windowIcon() : QIcon();
}

QWebEnginePage* MainView::Page() const {
    return view_ ? view_->page() : nullptr;
}
