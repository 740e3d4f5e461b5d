/*
 * Draws one caption button and keeps its hint in step with the window. The kind selects glyph,
 * colours and wording, while the maximise button also asks the window on each use whether it is
 * maximised, so no copy of that state can go stale. What a click does is connected by SkinCaption.
 */
#include "platform/skin/SkinCaptionButton.h"

#include <QEvent>
#include <QPainter>

SkinCaptionButton::SkinCaptionButton(Kind kind, std::shared_ptr<const Skin> skin, bool hints,
                                     QWidget* parent)
    : QAbstractButton(parent), kind_(kind), skin_(std::move(skin)), hints_(hints) {
    // Makes Qt send the hover events that event() turns into repaints.
    setAttribute(Qt::WA_Hover);
    // A click on the caption leaves the keyboard focus with the control that had it.
    setFocusPolicy(Qt::NoFocus);
}

bool SkinCaptionButton::event(QEvent* e) {
    // Hover changes repaint the button; nothing polls the mouse.
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    // Set just before the base class handles the same event and shows the tip, so it is current:
    // "Restore" while maximised, "Maximize" otherwise. An empty text shows no tip.
    if (e->type() == QEvent::ToolTip)
        setToolTip(hints_ ? Hint() : QString());
    // What a screen reader says of the button, in the user's language.
    if (e->type() == QEvent::Show || e->type() == QEvent::ToolTip)
        setAccessibleName(Hint());
    return QAbstractButton::event(e);
}

QString SkinCaptionButton::Hint() const {
    switch (kind_) {
    case Minimize:
        return tr("Minimize", "window button");
    case Maximize:
        return window()->isMaximized() ? tr("Restore", "window button")
                                       : tr("Maximize", "window button");
    case Close:
        break;
    }
    // Close leaves the switch to end here, which also gives every path a return value.
    return tr("Close", "window button");
}

void SkinCaptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed is tested before hovered, since the mouse is normally over a button while it is held
    // down. At rest nothing is filled and the caption shows through.
    if (isDown())
        p.fillRect(rect(), kind_ == Close ? skin_->closeHover.darker(120) : skin_->buttonPressed);
    else if (underMouse())
        p.fillRect(rect(), kind_ == Close ? skin_->closeHover : skin_->buttonHover);
    const QList<QLineF>* glyph = &skin_->closeGlyph;
    if (kind_ == Minimize)
        glyph = &skin_->minimizeGlyph;
    else if (kind_ == Maximize)
        glyph = window()->isMaximized() ? &skin_->restoreGlyph : &skin_->maximizeGlyph;
    // Glyphs are drawn in a 10 x 10 box around the button's centre.
    const QPointF origin(width() / 2.0 - 5, height() / 2.0 - 5);
    p.setPen(QPen(skin_->glyph, skin_->glyphWidth, Qt::SolidLine, Qt::SquareCap));
    for (const QLineF& line : *glyph)
        p.drawLine(line.translated(origin));
}
