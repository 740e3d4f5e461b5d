#include "platform/forms/Form.h"

#include "platform/desktop/WindowFrame.h"
#include "platform/forms/Align.h"
#include "platform/forms/FormsLog.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Lays out children that ask to be aligned to the bottom edge.
class AlignedArea : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && Align::Of(widget) == alBottom)
                widget->setGeometry(0, height() - widget->height(), width(), widget->height());
        }
    }
};

} // namespace

namespace {
// A screen reader announces a form as a window, by its caption.
QAccessibleInterface* FormAccessible(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}
} // namespace

TForm::TForm() : QWidget(nullptr), client_(new AlignedArea(this)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setAutoFillBackground(false);
    static const bool accessible = [] {
        QAccessible::installFactory(&FormAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
}

TForm::~TForm() = default;

void TForm::SetWidth(int width) {
    geometry_.SetOuterWidth(width);
    ApplyGeometry();
}

void TForm::SetHeight(int height) {
    geometry_.SetOuterHeight(height);
    ApplyGeometry();
}

void TForm::SetClientSize(const QSize& size) {
    geometry_.SetClientSize(size);
    ApplyGeometry();
}

void TForm::SetSkinFrame(const QMargins& frame) {
    geometry_.SetSkinFrame(frame);
    ApplyWindowFlags();
    ApplyGeometry();
}

void TForm::ApplyGeometry() {
    if (borderStyle_ == bsSizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(geometry_.Window());
    } else {
        setFixedSize(geometry_.Window());
    }
    const QMargins skin = geometry_.SkinFrame();
    client_->setGeometry(QRect(QPoint(skin.left(), skin.top()), geometry_.Client()));
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone || !geometry_.SkinFrame().isNull()) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_.contains(u"biSystemMenu")) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (borderIcons_.contains(u"biMinimize"))
                flags |= Qt::WindowMinimizeButtonHint;
            if (borderIcons_.contains(u"biMaximize") && borderStyle_ == bsSizeable)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

void TForm::DoCreate() {
    if (onCreate_)
        onCreate_(this);
}

void TForm::CentreOnScreen() {
    // Centred again when the window manager reports its frame: on the screen it was first
    // shown on, even where the window manager has meanwhile put the window on another
    // monitor (a window wider than its monitor was once found centred on the next one).
    const QScreen* screen = placingScreen_   ? placingScreen_.data()
                            : this->screen() ? this->screen()
                                             : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QRect desktop = screen->virtualGeometry();
    // The work area's own offset counts, so a panel at the top or left does not push the
    // window off centre.
    const QSize outer = geometry_.Outer();
    const int left = std::max(work.left() + (work.width() - outer.width()) / 2, desktop.left());
    const int top = std::max(work.top() + (work.height() - outer.height()) / 2, desktop.top());
    // Place the window itself inside the frame (geometry excludes the frame), so that the
    // result does not depend on how the window manager reads a frame position.
    const QMargins frame = geometry_.SystemFrame();
    setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), size()));
}

void TForm::UpdateSystemFrame() {
    if (!windowHandle() || !geometry_.SkinFrame().isNull())
        return;
    if (!geometry_.SetSystemFrame(WindowFrame::Extents(windowHandle())))
        return;
    ApplyGeometry();
    if (placing_ && position_ == poScreenCenter)
        CentreOnScreen();
}

void TForm::closeEvent(QCloseEvent* event) {
    if (IsMainForm()) {
        // Closing the main form ends the application; the window stays until the loop takes
        // the quit message.
        qCDebug(lcForms) << "main form closed: ending the program";
        mainFormOwner_->MainFormClosed();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

const TForm::FieldSetter* TForm::Field(const QString& name) const {
    const auto it = fields_.constFind(name);
    return it == fields_.cend() ? nullptr : &*it;
}

const TEventHandler* TForm::Handler(const QString& name) const {
    const auto it = handlers_.constFind(name);
    return it == handlers_.cend() ? nullptr : &*it;
}
