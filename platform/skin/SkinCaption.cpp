/*
 * Builds and runs the caption bar of a skinned form. The constructor creates the buttons the
 * form's border icons allow and wires their clicks to the form, then Relayout places bar and
 * buttons by the skin's measures. Painting reads title, icon and active state from the form each
 * time, so whoever sees those change has to request a repaint, and a resize needs another
 * Relayout; SkinFramePainter does both. A left press goes to the window manager first, and the bar
 * moves the form itself only when that is refused.
 */
#include "platform/skin/SkinCaption.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/skin/SkinCaptionButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

SkinCaption::SkinCaption(TForm* form, std::shared_ptr<const Skin> skin, bool hints)
    : QWidget(form), form_(form), skin_(std::move(skin)) {
    setObjectName(QStringLiteral("SkinCaption"));
    auto add = [this, hints](SkinCaptionButton::Kind kind) {
        auto* button = new SkinCaptionButton(kind, skin_, hints, this);
        // The order of creation is the order on screen, left to right, because Relayout walks this
        // list backwards from the right edge.
        buttons_ << button;
        return button;
    };
    // Without the system menu no button is made at all, whatever other icons the form lists.
    const bool systemMenu = form->HasBorderIcon(QStringLiteral("biSystemMenu"));
    // The buttons send the window its ordinary commands, so a skinned window minimises and
    // closes exactly as an unskinned one.
    if (systemMenu && form->HasBorderIcon(QStringLiteral("biMinimize"))) {
        // The main form minimises through Application, other forms on their own. The form is the
        // connection's context, so the captured pointer is not used after the form is gone.
        connect(add(SkinCaptionButton::Minimize), &QAbstractButton::clicked, form, [form] {
            if (form->IsMainForm())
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
    const QMargins frame = skin_->Frame();
    setGeometry(frame.left(), skin_->border, form_->width() - frame.left() - frame.right(),
                skin_->captionHeight);
    int right = width();
    // From the last button to the first: with a width of 300, a button width of 30 and three
    // buttons, they start at 270, 240 and 210.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        right -= skin_->buttonWidth;
        (*it)->setGeometry(right, 0, skin_->buttonWidth, height());
    }
}

void SkinCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool active = form_->isActiveWindow();
    p.fillRect(rect(), active ? skin_->caption : skin_->captionInactive);
    int left = 6;
    const QIcon icon = form_->windowIcon();
    if (!icon.isNull()) {
        const int size = 16;
        icon.paint(&p, QRect(left, (height() - size) / 2, size, size));
        // With an icon the text starts at 6 + 16 + 6 = 28, without one at 6.
        left += size + 6;
    }
    // Ends the text 4 pixels before the leftmost button.
    const int textRight = width() - static_cast<int>(buttons_.size()) * skin_->buttonWidth - 4;
    QFont f = form_->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(active ? skin_->captionText : skin_->captionTextInactive);
    // In a very narrow window the buttons reach past the text's start; the width is then held at 0
    // instead of going negative.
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
    // Where in the window it was grabbed: a window at (100, 50) pressed at (130, 60) gives (30,
    // 10), and moving the mouse to (200, 100) puts the window at (170, 90).
    dragOffset_ = e->globalPosition().toPoint() - form_->frameGeometry().topLeft();
}

void SkinCaption::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_)
        form_->move(e->globalPosition().toPoint() - dragOffset_);
}

void SkinCaption::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}
