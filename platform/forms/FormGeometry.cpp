/*
 * Keeps a window's outer and client sizes consistent: after a change, Update recomputes both. A
 * flag for each dimension says which side is the input, and Update derives the other across the
 * summed frames.
 */
#include "platform/forms/FormGeometry.h"

#include <algorithm>

void FormGeometry::SetOuterWidth(int width) {
    outer_.setWidth(width);
    outerWidthSet_ = true;
    Update();
}

void FormGeometry::SetOuterHeight(int height) {
    outer_.setHeight(height);
    outerHeightSet_ = true;
    Update();
}

void FormGeometry::SetClientSize(const QSize& size) {
    requestedClient_ = size;
    // With both flags down, Update derives the outer size from the client size.
    outerWidthSet_ = outerHeightSet_ = false;
    Update();
}

void FormGeometry::SetSkinFrame(const QMargins& frame) {
    skinFrame_ = frame;
    Update();
}

bool FormGeometry::SetSystemFrame(const QMarginsF& frame) {
    if (frame == systemFrame_)
        return false;
    systemFrame_ = frame;
    Update();
    return true;
}

void FormGeometry::Update() {
    const qreal frameW =
        skinFrame_.left() + skinFrame_.right() + systemFrame_.left() + systemFrame_.right();
    const qreal frameH =
        skinFrame_.top() + skinFrame_.bottom() + systemFrame_.top() + systemFrame_.bottom();
    // The margins are summed before rounding: an outer width of 800 with skin margins 4 + 4 and
    // system margins 1.5 + 1.5 leaves 789.
    if (outerWidthSet_)
        requestedClient_.setWidth(std::max(0, qRound(outer_.width() - frameW)));
    else
        outer_.setWidth(requestedClient_.width() + qRound(frameW));
    if (outerHeightSet_)
        requestedClient_.setHeight(std::max(0, qRound(outer_.height() - frameH)));
    else
        outer_.setHeight(requestedClient_.height() + qRound(frameH));
    // The minimum goes into client_ alone, so a requested 0 does not enlarge outer_.
    client_ = requestedClient_.expandedTo(QSize(1, 1));
}
