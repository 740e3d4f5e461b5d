/*
 * Draws a row of text panels and fills them from window properties. PanelRect is the one place
 * where panel positions are worked out; painting uses it, and so do the accessibility classes, so
 * what a screen reader is told matches the screen. Panels can be replaced as a whole through the
 * "Panels" property or changed one text at a time through SetPanelText.
 */
#include "platform/components/StatusBar.h"

#include "platform/forms/Align.h"

#include <QAccessible>
#include <QJsonObject>
#include <QPainter>
#include <QTextOption>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::SetPanelText(int index, const QString& text) {
    // Checked before anything changes. Reading is milder: PanelText gives an empty string for a
    // bad index.
    if (index < 0 || index >= Panels.size())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    Panels[index].Text = text;
    update();
    // The event names the panel as a child of the bar, by the same index StatusBarAccessible uses,
    // so a reader learns which panel changed. It is skipped when no assistive tool is active.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        changed.setChild(index);
        QAccessible::updateAccessibility(&changed);
    }
}

// The index must be a valid one. With widths 100, 50, 50 in a bar 300 wide, panel 1 covers 100 to
// 150 and panel 2 runs from 150 to 300. In a bar 120 wide, panel 2 would end before it starts, so
// its width becomes 0.
QRect TStatusBar::PanelRect(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += Panels[i].Width;
    const int right = index == Panels.size() - 1 ? width() : left + Panels[index].Width;
    return QRect(left, 0, std::max(0, right - left), height());
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette pal = palette();
    painter.fillRect(rect(),
                     SkinBackground.isValid() ? SkinBackground : pal.color(QPalette::Window));
    const QColor edge = SkinEdge.isValid() ? SkinEdge : pal.color(QPalette::Mid);
    const QColor text = SkinText.isValid() ? SkinText : pal.color(QPalette::WindowText);
    for (int i = 0; i < Panels.size(); ++i) {
        // Leaves two pixels free above and to the right: a panel 100 by 20 is drawn as 98 by 18.
        const QRect r = PanelRect(i).adjusted(0, 2, -2, 0);
        painter.setPen(edge);
        // A one-pixel outline covers one pixel more than the rectangle's size, so it is shrunk to
        // stay inside r.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // Without AlignAbsolute, Qt would swap left and right for right-to-left text.
        QTextOption option(Panels[i].Alignment | Qt::AlignVCenter | Qt::AlignAbsolute);
        option.setTextDirection(Panels[i].RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        painter.setPen(text);
        painter.drawText(QRectF(r.adjusted(3, 0, -3, 0)), Panels[i].Text, option);
    }
}

void TStatusBar::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Align") {
        Align::Set(this, AsOneOf<TAlign>(value, {{u"alNone", alNone},
                                                 {u"alTop", alTop},
                                                 {u"alBottom", alBottom},
                                                 {u"alLeft", alLeft},
                                                 {u"alRight", alRight},
                                                 {u"alClient", alClient},
                                                 {u"alCustom", alCustom}}));
    } else if (property == u"Left") {
        move(AsInt(value), y());
    } else if (property == u"Top") {
        move(x(), AsInt(value));
    } else if (property == u"Width") {
        resize(AsInt(value), height());
    } else if (property == u"Height") {
        resize(width(), AsInt(value));
    } else if (property == u"SizeGrip") {
        // The bar never draws a grip; a grip would only be offered on a resizable window.
        if (AsBool(value))
            throw Exception(QStringLiteral("Invalid property value"));
    } else if (property == u"Panels") {
        // Refused before the clear below, so a value that is not a list leaves the current panels
        // alone.
        if (!value.isArray())
            throw Exception(QStringLiteral("Invalid property value"));
        Panels.clear();
        for (const auto& item : value.toArray()) {
            const QJsonObject p = item.toObject();
            TStatusPanel panel;
            panel.Width = AsInt(p.value(u"Width"));
            panel.Text = p.contains(u"Text") ? AsString(p.value(u"Text")) : QString();
            // A missing or different value means left to right; likewise an alignment not
            // recognised below means left.
            panel.RightToLeft = p.value(u"BiDiMode").toString() == u"bdRightToLeft";
            panel.Alignment =
                p.value(u"Alignment").toString() == u"taRightJustify"
                    ? Qt::AlignRight
                    : (p.value(u"Alignment").toString() == u"taCenter" ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft);
            Panels << panel;
        }
        update();
    } else {
        TComponent::SetProperty(property, value);
    }
}
