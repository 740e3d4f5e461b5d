// A status bar of fixed-width panels, drawn by itself. The last panel runs to the right edge.
#pragma once

#include "platform/forms/Component.h"

#include <QColor>
#include <QWidget>

struct TStatusPanel {
    int Width = 50;
    QString Text;
    // Right-to-left reading order; the alignment stays as set.
    bool RightToLeft = false;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

class TStatusBar : public QWidget, public TComponent {
    Q_OBJECT
  public:
    explicit TStatusBar(QWidget* parent);

    QList<TStatusPanel> Panels;
    // A new text shows at the next repaint.
    void SetPanelText(int index, const QString& text);
    QString PanelText(int index) const { return Panels.value(index).Text; }
    // Panel rectangles in the bar's coordinates.
    QRect PanelRect(int index) const;

    // Colours a skin gives the bar; invalid colours mean the standard look.
    QColor SkinBackground, SkinText, SkinEdge;

    void SetProperty(const QString& property, const QJsonValue& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
