/*
 * Searches a page through the web engine's asynchronous text search. Typing, the arrow buttons and
 * Enter or F3 in the text field all end in Find, which sends the text to the page; the answer
 * arrives later in Found, which writes the count. Opening works out the bar's position from the
 * view's geometry before showing it. The view is held by a weak pointer, so a bar that outlives it
 * does nothing to the page.
 */
#include "platform/browser/windows/FindBar.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

namespace {
// The bar keeps this far from the visible part's right edge.
constexpr int Margin = 8;

// Without focus, a click on a button leaves the keyboard in the text field, where the event filter
// handles Enter and Esc. The symbol says nothing to a screen reader, hence the accessible name.
QToolButton* Button(QWidget* parent, const QString& text, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

FindBar::FindBar(QWebEngineView* view)
    : QFrame(view->parentWidget()), view_(view), text_(new QLineEdit(this)),
      count_(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(tr("Find in page"));
    text_->setPlaceholderText(tr("Find in page"));
    text_->setAccessibleName(tr("Text to find"));
    text_->setMinimumWidth(160);
    text_->installEventFilter(this);
    count_->setAccessibleName(tr("Matches"));
    // Room for three-digit counts is kept from the start, so the buttons don't shift as the
    // numbers change.
    count_->setMinimumWidth(
        count_->fontMetrics().horizontalAdvance(tr("%1 of %2").arg(888).arg(888)));
    auto* previous = Button(this, u"\u2191"_s, tr("Previous match"));
    auto* next = Button(this, u"\u2193"_s, tr("Next match"));
    auto* close = Button(this, u"\u2715"_s, tr("Close the find bar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(text_);
    layout->addWidget(count_);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(close);
    connect(text_, &QLineEdit::textEdited, this, [this] { Find(false); });
    connect(previous, &QToolButton::clicked, this, [this] { Find(true); });
    connect(next, &QToolButton::clicked, this, [this] { Find(false); });
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    connect(view->page(), &QWebEnginePage::findTextFinished, this, &FindBar::Found);
    hide();
}

void FindBar::Place() {
    QWidget* area = parentWidget();
    if (!area || !view_)
        return;
    adjustSize();
    // The page's view may reach past the window (the main window's does): the bar stays
    // where the window shows it.
    QRect visible = view_->geometry();
    // The window's rectangle is put into the parent's coordinates before the two are intersected,
    // since the view's geometry is in those too.
    if (QWidget* window = area->window(); window != area)
        visible &= QRect(area->mapFrom(window, QPoint(0, 0)), window->size());
    // QRect::right() is the last pixel inside, hence the 1: a visible part from 0 to 799 and a bar
    // 300 wide give 800 - 300 - 8 = 492. A part too narrow for the bar puts it at the left edge.
    move(std::max(visible.left(), visible.right() + 1 - width() - Margin), visible.top());
    raise();
}

void FindBar::Open() {
    Place();
    show();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
    qCDebug(lcBrowser) << "find bar opened";
}

// A bar already hidden returns early, so closing it again doesn't pull the focus to the page. The
// text stays in the field for the next opening.
void FindBar::Close() {
    if (!isVisible())
        return;
    hide();
    if (view_) {
        view_->page()->findText(QString());
        view_->setFocus(Qt::OtherFocusReason);
    }
    count_->clear();
    qCDebug(lcBrowser) << "find bar closed";
}

// A hidden bar that still has text is opened and searches at once; with no text it just waits for
// typing.
void FindBar::Next(bool backward) {
    if (!isVisible() || text_->text().isEmpty()) {
        Open();
        if (text_->text().isEmpty())
            return;
    }
    Find(backward);
}

void FindBar::Find(bool backward) {
    if (!view_)
        return;
    if (text_->text().isEmpty()) {
        // An empty search clears the highlights of the previous one.
        view_->page()->findText(QString());
        count_->clear();
        return;
    }
    view_->page()->findText(text_->text(),
                            backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

// Results come asynchronously, so one may arrive after the field was emptied; it is dropped, or it
// would bring back a count that Find has cleared.
void FindBar::Found(const QWebEngineFindTextResult& result) {
    if (text_->text().isEmpty())
        return;
    count_->setText(result.numberOfMatches() == 0
                        ? tr("No match")
                        : tr("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
    count_->setAccessibleDescription(count_->text());
    qCDebug(lcBrowser).noquote() << u"find: %1"_s.arg(count_->text());
}

// Returning true keeps a handled key from the line edit; other keys go on to it as usual.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        Find(shift);
        return true;
    default:
        return false;
    }
}
