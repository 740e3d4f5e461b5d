#include "platform/forms/Form.h"

#include "platform/forms/ProgramIcon.h"
#include "platform/literals/StringLiterals.h"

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
        SetClientSize(QSize(AsInt(value), geometry_.Client().height()));
    } else if (property == u"ClientHeight") {
        SetClientSize(QSize(geometry_.Client().width(), AsInt(value)));
    } else if (property == u"BorderStyle") {
        borderStyle_ = AsOneOf<TBorderStyle>(
            value, {{u"bsNone", bsNone}, {u"bsSingle", bsSingle}, {u"bsSizeable", bsSizeable}});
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
        f.setFamilies(
            {AsString(value), u"DejaVu Sans"_s, u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s});
        setFont(f);
    } else if (property == u"Font.Height") {
        QFont f = font();
        f.setPixelSize(std::abs(AsInt(value)));
        setFont(f);
    } else if (property == u"Position") {
        position_ = AsOneOf<TPosition>(
            value, {{u"poScreenCenter", poScreenCenter}, {u"poDesigned", poDesigned}});
    } else if (property == u"Icon") {
        setWindowIcon(ProgramIcon(AsString(value)));
    } else {
        TComponent::SetProperty(property, value);
    }
}
