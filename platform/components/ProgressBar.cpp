/*
 * Keeps its own range and position and copies them to the Qt bar through Display after each
 * change. The setters hold min_ <= position_ <= max_, moving the position when a bound passes it.
 */
#include "platform/components/ProgressBar.h"

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    // For a screen reader, which also reads the value.
    setAccessibleName(tr("Progress"));
    Display();
}

void TProgressBar::Display() {
    if (max_ > min_) {
        // The range goes first, because QProgressBar ignores a value outside its current range.
        setRange(min_, max_);
        setValue(position_);
    } else {
        setRange(0, 1);
        setValue(0);
    }
}

void TProgressBar::SetMin(int min) {
    if (min > max_)
        throw ERangeError(QStringLiteral("TProgressBar property out of range"));
    min_ = min;
    // With position 10, a new minimum of 20 moves the position to 20.
    position_ = std::max(position_, min_);
    Display();
}

void TProgressBar::SetMax(int max) {
    if (max < min_)
        throw ERangeError(QStringLiteral("TProgressBar property out of range"));
    max_ = max;
    position_ = std::min(position_, max_);
    Display();
}

void TProgressBar::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    Display();
}

// Order matters for the range: from the initial 0 to 100, a Min of 200 is refused unless Max was
// raised first.
void TProgressBar::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Left")
        move(AsInt(value), y());
    else if (property == u"Top")
        move(x(), AsInt(value));
    else if (property == u"Width")
        resize(AsInt(value), height());
    else if (property == u"Height")
        resize(width(), AsInt(value));
    else if (property == u"TabOrder")
        AsInt(value);
    else if (property == u"Min")
        SetMin(AsInt(value));
    else if (property == u"Max")
        SetMax(AsInt(value));
    else if (property == u"Position")
        SetPosition(AsInt(value));
    else
        TComponent::SetProperty(property, value);
}
