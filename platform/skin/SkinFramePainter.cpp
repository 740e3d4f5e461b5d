/*
 * Filters the form's events to paint the skin's frame in place of the form's own painting and to
 * keep the caption current. It is a child of the form, so it lives no longer than the form it
 * points to.
 */
#include "platform/skin/SkinFramePainter.h"

#include "platform/forms/Form.h"
#include "platform/skin/SkinCaption.h"

#include <QEvent>
#include <QPainter>

SkinFramePainter::SkinFramePainter(TForm* form, std::shared_ptr<const Skin> skin)
    : QObject(form), form_(form), skin_(std::move(skin)) {
    form->installEventFilter(this);
}

bool SkinFramePainter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && event->type() == QEvent::Paint) {
        QPainter p(form_);
        p.fillRect(form_->rect(), skin_->frame);
        p.setPen(skin_->frameEdge);
        // An outline one pixel wide is drawn one pixel beyond the rectangle's size, so the
        // rectangle is shrunk to keep the right and bottom edges visible.
        p.drawRect(form_->rect().adjusted(0, 0, -1, -1));
        // Stops the event here; otherwise the form's own paint handler would run after the frame
        // is drawn.
        return true;
    }
    if (watched == form_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ActivationChange ||
         event->type() == QEvent::WindowTitleChange)) {
        // The caption may not exist yet: the constructor of this filter runs before SkinForm
        // creates it.
        if (auto* caption = form_->findChild<SkinCaption*>(QString(), Qt::FindDirectChildrenOnly)) {
            caption->Relayout();
            caption->update();
        }
    }
    return false;
}
