#include "platform/forms/Form.h"

#include "platform/desktop/WindowFrame.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramIcon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// Lays out children that ask to be aligned to the bottom edge.
class AlignedArea : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && widget->property("align").toString() == u"alBottom")
                widget->setGeometry(0, height() - widget->height(), width(), widget->height());
        }
    }
};

} // namespace

TForm::TForm() : QWidget(nullptr), client_(new AlignedArea(this)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setAutoFillBackground(false);
}

TForm::~TForm() = default;

void TForm::SetWidth(int width) {
    outer_.setWidth(width);
    outerWidthSet_ = true;
    ApplyGeometry();
}

void TForm::SetHeight(int height) {
    outer_.setHeight(height);
    outerHeightSet_ = true;
    ApplyGeometry();
}

void TForm::SetClientSize(const QSize& size) {
    clientSize_ = size;
    outerWidthSet_ = outerHeightSet_ = false;
    ApplyGeometry();
}

void TForm::SetSkinFrame(const QMargins& frame) {
    skinFrame_ = frame;
    ApplyWindowFlags();
    ApplyGeometry();
}

void TForm::ApplyGeometry() {
    // The window manager's frame in logical pixels with its fractions (a scaled screen), so
    // that outer sizes come out right in device pixels.
    const qreal frameW =
        skinFrame_.left() + skinFrame_.right() + systemFrameF_.left() + systemFrameF_.right();
    const qreal frameH =
        skinFrame_.top() + skinFrame_.bottom() + systemFrameF_.top() + systemFrameF_.bottom();
    if (outerWidthSet_)
        clientSize_.setWidth(std::max(0, qRound(outer_.width() - frameW)));
    else
        outer_.setWidth(clientSize_.width() + qRound(frameW));
    if (outerHeightSet_)
        clientSize_.setHeight(std::max(0, qRound(outer_.height() - frameH)));
    else
        outer_.setHeight(clientSize_.height() + qRound(frameH));

    // A window needs at least one pixel to be shown at all; a size of 0 or less still gives
    // a window the user can see and minimise.
    clientSize_ = clientSize_.expandedTo(QSize(1, 1));
    const QSize top(clientSize_.width() + skinFrame_.left() + skinFrame_.right(),
                    clientSize_.height() + skinFrame_.top() + skinFrame_.bottom());
    if (borderStyle_ == bsSizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(top);
    } else {
        setFixedSize(top);
    }
    client_->setGeometry(QRect(QPoint(skinFrame_.left(), skinFrame_.top()), clientSize_));
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone || !skinFrame_.isNull()) {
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

TWindowState TForm::WindowState() const {
    if (isMinimized())
        return wsMinimized;
    if (isMaximized())
        return wsMaximized;
    return wsNormal;
}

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

void TForm::OnScreen() {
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

void TForm::DoCreate() {
    if (onCreate_)
        Application->Dispatch([this] { onCreate_(this); });
}

void TForm::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QRect desktop = screen->virtualGeometry();
    // The work area's own offset counts, so a panel at the top or left does not push the
    // window off centre.
    const int left = std::max(work.left() + (work.width() - outer_.width()) / 2, desktop.left());
    const int top = std::max(work.top() + (work.height() - outer_.height()) / 2, desktop.top());
    // Place the window itself inside the frame (geometry excludes the frame), so that the
    // result does not depend on how the window manager reads a frame position.
    setGeometry(QRect(QPoint(left + systemFrame_.left(), top + systemFrame_.top()), size()));
}

void TForm::UpdateSystemFrame() {
    if (!windowHandle() || !skinFrame_.isNull())
        return;
    const QMarginsF frame = WindowFrame::Extents(windowHandle());
    if (frame == systemFrameF_)
        return;
    systemFrameF_ = frame;
    systemFrame_ = frame.toMargins();
    ApplyGeometry();
    if (placing_ && position_ == poScreenCenter)
        CentreOnScreen();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Application && Application->MainForm() == this && !isMinimized())
        Application->MainFormRestored();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    if (position_ == poScreenCenter) {
        placing_ = true;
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
            // Mapped again: a minimise reported from now on is the user's.
            placing_ = restoring_ = false;
            OnScreen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::closeEvent(QCloseEvent* event) {
    if (Application && Application->MainForm() == this) {
        // Closing the main form ends the application; the window stays until the loop takes
        // the quit message.
        Application->Terminate();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnScreen();
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous())
        return;
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (isMinimized() && restoring_) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    if (isMinimized() && !(old & Qt::WindowMinimized) && Application &&
        Application->MainForm() == this) {
        // The window manager reports a minimise after the fact. Route it through the
        // application's minimise operation once, outside this event.
        QMetaObject::invokeMethod(Application, &TApplication::Minimize, Qt::QueuedConnection);
    }
}

const TForm::FieldSetter* TForm::Field(const QString& name) const {
    const auto it = fields_.constFind(name);
    return it == fields_.cend() ? nullptr : &*it;
}

const TEventHandler* TForm::Handler(const QString& name) const {
    const auto it = handlers_.constFind(name);
    return it == handlers_.cend() ? nullptr : &*it;
}

void TForm::SetEvent(const QString& event, const TEventHandler& handler) {
    if (event == u"OnCreate") {
        onCreate_ = HandlerAs<TNotifyEvent>(handler);
        return;
    }
    TComponent::SetEvent(event, handler);
}

void TForm::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Caption") {
        SetCaption(AsString(value));
    } else if (property == u"Left") {
        move(AsInt(value), y());
    } else if (property == u"Top") {
        move(x(), AsInt(value));
    } else if (property == u"ClientWidth") {
        SetClientSize(QSize(AsInt(value), clientSize_.height()));
    } else if (property == u"ClientHeight") {
        SetClientSize(QSize(clientSize_.width(), AsInt(value)));
    } else if (property == u"BorderStyle") {
        const QString style = AsString(value);
        if (style == u"bsNone")
            borderStyle_ = bsNone;
        else if (style == u"bsSingle")
            borderStyle_ = bsSingle;
        else if (style == u"bsSizeable")
            borderStyle_ = bsSizeable;
        else
            throw Exception(QStringLiteral("Invalid property value"));
        ApplyWindowFlags();
        ApplyGeometry();
    } else if (property == u"BorderIcons") {
        borderIcons_ = AsStringList(value);
        ApplyWindowFlags();
    } else if (property == u"Color") {
        const QString name = AsString(value);
        QPalette pal = palette();
        const QColor color = name == u"clBtnFace" ? pal.color(QPalette::Button) : QColor(name);
        if (!color.isValid())
            throw Exception(QStringLiteral("Invalid property value"));
        pal.setColor(QPalette::Window, color);
        setPalette(pal);
        setAutoFillBackground(true);
    } else if (property == u"Font.Name") {
        QFont f = font();
        // The named face first, then faces that Linux desktops have, CJK included.
        f.setFamilies({AsString(value), u"DejaVu Sans"_qs, u"WenQuanYi Micro Hei"_qs,
                       u"Noto Sans CJK SC"_qs});
        setFont(f);
    } else if (property == u"Font.Height") {
        QFont f = font();
        f.setPixelSize(std::abs(AsInt(value)));
        setFont(f);
    } else if (property == u"Position") {
        const QString pos = AsString(value);
        if (pos == u"poScreenCenter")
            position_ = poScreenCenter;
        else if (pos == u"poDesigned")
            position_ = poDesigned;
        else
            throw Exception(QStringLiteral("Invalid property value"));
    } else if (property == u"Icon") {
        setWindowIcon(ProgramIcon(AsString(value)));
    } else {
        TComponent::SetProperty(property, value);
    }
}
