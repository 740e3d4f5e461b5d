/*
 * Paints a badge onto copies of an icon, one pixmap for each size and pixel ratio, and gathers
 * them into a new icon. The sign of the count picks the drawing: positive gives a number, negative
 * a dot, and zero returns the icon as it came.
 */
#include "platform/components/CountBadge.h"

#include "platform/literals/StringLiterals.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64};
const QColor Red(0xd3, 0x2f, 0x2f);

QPixmap Draw(const QIcon& icon, int size, qreal ratio, int count) {
    // At ratio 2 a 16-unit icon gets 32 pixels a side, while the painting below still works in 16
    // units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    icon.paint(&painter, QRect(0, 0, size, size));
    if (count < 0) {
        const qreal dot = size * 0.42;
        painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        painter.setBrush(Red);
        painter.drawEllipse(QRectF(size - dot, 0, dot, dot).adjusted(0.5, 0.5, -0.5, -0.5));
        return pixmap;
    }
    const QString text = CountBadge::Text(count);
    // Most of the icon's height at 16 pixels, less of it where there is room.
    const qreal height = size <= 16 ? size * 0.72 : size <= 32 ? size * 0.6 : size * 0.5;
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(7, qRound(height * 0.8)));
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // Never narrower than it is high, so a single narrow digit sits in a circle and longer text in
    // a pill; never wider than the icon.
    const qreal width = std::min<qreal>(size, std::max(height, textWidth + height * 0.35));
    const QRectF badge(size - width, size - height, width, height);
    QPainterPath shape;
    shape.addRoundedRect(badge, height / 2, height / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Red);
    painter.drawPath(shape);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

QString CountBadge::Text(int count) {
    if (count <= 0)
        return {};
    return count > 99 ? u"99+"_s : QString::number(count);
}

QIcon CountBadge::Over(const QIcon& icon, int count) {
    if (count == 0)
        return icon;
    QIcon badged;
    for (int size : Sizes)
        for (qreal ratio : {1.0, 2.0})
            badged.addPixmap(Draw(icon, size, ratio, count));
    return badged;
}
