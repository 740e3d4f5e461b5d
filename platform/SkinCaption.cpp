/*
 * Draws a window's title bar, its buttons and its frame in a skin's colours, and turns mouse input
 * on the bar into window commands. SkinFramePainter filters the form's events: it paints the
 * frame, and on a resize, an activation or a title change it has the form's SkinCaption child lay
 * itself out and repaint. The caption in turn places its buttons, whose clicks go to the form or
 * the application. All three classes hold the skin by reference, so it must outlive them.
 */
#include "platform/SkinCaption.h"

#include "platform/Application.h"
#include "platform/Form.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

SkinCaptionButton::SkinCaptionButton(Kind kind, const Skin& skin, bool hints, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), skin_(skin), hints_(hints) {
    // Makes Qt send the HoverEnter and HoverLeave events that event() repaints on.
    setAttribute(Qt::WA_Hover);
    // A click here leaves the keyboard focus with the control that had it.
    setFocusPolicy(Qt::NoFocus);
}

bool SkinCaptionButton::event(QEvent* e) {
    // Hover changes repaint the button; nothing polls the mouse.
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    // Set just before the base class shows it, so the maximise button's text follows the window's
    // present state.
    if (e->type() == QEvent::ToolTip)
        setToolTip(hints_ ? Hint() : QString());
    return QAbstractButton::event(e);
}

QString SkinCaptionButton::Hint() const {
    switch (kind_) {
    case Minimize:
        return QStringLiteral("Minimize");
    case Maximize:
        return window()->isMaximized() ? QStringLiteral("Restore") : QStringLiteral("Maximize");
    case Close:
        break;
    }
    return QStringLiteral("Close");
}

void SkinCaptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed goes first, since the mouse is usually over a pressed button too. With neither state
    // nothing is filled and the caption's colour shows through.
    if (isDown())
        p.fillRect(rect(), kind_ == Close ? skin_.closeHover.darker(120) : skin_.buttonPressed);
    else if (underMouse())
        p.fillRect(rect(), kind_ == Close ? skin_.closeHover : skin_.buttonHover);
    const QList<QLineF>* glyph = &skin_.closeGlyph;
    if (kind_ == Minimize)
        glyph = &skin_.minimizeGlyph;
    else if (kind_ == Maximize)
        glyph = window()->isMaximized() ? &skin_.restoreGlyph : &skin_.maximizeGlyph;
    const qreal scale = 1.0;
    // Centres a glyph drawn in a 10 by 10 box: in a button of 46 by 30 its corner lands at (18,
    // 10).
    const QPointF origin(width() / 2.0 - 5 * scale, height() / 2.0 - 5 * scale);
    p.setPen(QPen(skin_.glyph, skin_.glyphWidth, Qt::SolidLine, Qt::SquareCap));
    for (const QLineF& line : *glyph)
        p.drawLine(QLineF(origin + line.p1() * scale, origin + line.p2() * scale));
}

SkinCaption::SkinCaption(TForm* form, const Skin& skin, bool hints)
    : QWidget(form), form_(form), skin_(skin) {
    setObjectName(QStringLiteral("SkinCaption"));
    auto add = [this, hints](SkinCaptionButton::Kind kind) {
        auto* button = new SkinCaptionButton(kind, skin_, hints, this);
        buttons_ << button;
        return button;
    };
    // Without the system menu no button is made. The order of the add() calls below is their order
    // from left to right.
    const bool systemMenu = form->HasBorderIcon(QStringLiteral("biSystemMenu"));
    // The buttons send the window its ordinary commands, so a skinned window minimises and
    // closes exactly as an unskinned one.
    if (systemMenu && form->HasBorderIcon(QStringLiteral("biMinimize"))) {
        // The main form minimises through Application; any other form minimises just its own
        // window.
        connect(add(SkinCaptionButton::Minimize), &QAbstractButton::clicked, form, [form] {
            if (Application && Application->MainForm() == form)
                Application->Minimize();
            else
                form->showMinimized();
        });
    }
    if (systemMenu && form->HasBorderIcon(QStringLiteral("biMaximize")) && form->Resizable()) {
        connect(add(SkinCaptionButton::Maximize), &QAbstractButton::clicked, form,
                [form] { form->isMaximized() ? form->showNormal() : form->showMaximized(); });
    }
    if (systemMenu)
        connect(add(SkinCaptionButton::Close), &QAbstractButton::clicked, form, &QWidget::close);
    Relayout();
}

void SkinCaption::Relayout() {
    const QMargins frame = skin_.Frame();
    setGeometry(frame.left(), skin_.border, form_->width() - frame.left() - frame.right(),
                skin_.captionHeight);
    int right = width();
    // Backwards from the right edge, so the button added last takes the corner: in a caption 392
    // wide, three buttons of 46 start at 346, 300 and 254.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        right -= skin_.buttonWidth;
        (*it)->setGeometry(right, 0, skin_.buttonWidth, height());
    }
}

void SkinCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool active = form_->isActiveWindow();
    p.fillRect(rect(), active ? skin_.caption : skin_.captionInactive);
    int left = 6;
    const QIcon icon = form_->windowIcon();
    if (!icon.isNull()) {
        const int size = 16;
        icon.paint(&p, QRect(left, (height() - size) / 2, size, size));
        left += size + 6;
    }
    // A width of 392 with three buttons of 46 leaves 250 as the text's right end. A very narrow
    // window can make this negative, hence the clamp to 0 below.
    const int textRight = width() - static_cast<int>(buttons_.size()) * skin_.buttonWidth - 4;
    QFont f = form_->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(active ? skin_.captionText : skin_.captionTextInactive);
    const QRect textRect(left, 0, std::max(0, textRight - left), height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(form_->windowTitle(), Qt::ElideRight, textRect.width()));
}

void SkinCaption::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // Let the window manager move the window where it can; otherwise follow the mouse.
    if (form_->windowHandle() && form_->windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    // Measured from the frame's corner because move() places the frame. Pressed at (500, 300) with
    // the frame at (450, 280), the offset stays (50, 20) throughout the drag.
    dragOffset_ = e->globalPosition().toPoint() - form_->frameGeometry().topLeft();
}

void SkinCaption::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_)
        form_->move(e->globalPosition().toPoint() - dragOffset_);
}

void SkinCaption::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

SkinFramePainter::SkinFramePainter(TForm* form, const Skin& skin)
    : QObject(form), form_(form), skin_(skin) {
    form->installEventFilter(this);
}

bool SkinFramePainter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && event->type() == QEvent::Paint) {
        QPainter p(form_);
        p.fillRect(form_->rect(), skin_.frame);
        p.setPen(skin_.frameEdge);
        // A one-pixel outline reaches one pixel past its rectangle's size, so the right and bottom
        // edges would fall outside the form without this.
        p.drawRect(form_->rect().adjusted(0, 0, -1, -1));
        // Keeps the form's own paint handler from running and drawing over the frame.
        return true;
    }
    if (watched == form_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ActivationChange ||
         event->type() == QEvent::WindowTitleChange)) {
        // Looked up at each event, so a form without a caption is simply passed over.
        if (auto* caption = form_->findChild<SkinCaption*>(QString(), Qt::FindDirectChildrenOnly)) {
            caption->Relayout();
            caption->update();
        }
    }
    return false;
}
