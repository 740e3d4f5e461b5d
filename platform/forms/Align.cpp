#include "platform/forms/Align.h"

#include <QVariant>
#include <QWidget>

namespace {
// Kept on the control itself: the client area finds it among its children.
constexpr char AlignProperty[] = "corvellaAlign";
} // namespace

namespace Align {

void Set(QWidget* control, TAlign align) {
    control->setProperty(AlignProperty, static_cast<int>(align));
}

TAlign Of(const QWidget* control) {
    return static_cast<TAlign>(control->property(AlignProperty).toInt());
}

} // namespace Align
