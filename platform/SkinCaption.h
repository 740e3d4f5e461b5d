// The caption bar a skin draws in place of the window manager's: icon, caption text and
// caption buttons. Dragging it moves the window.
#pragma once

#include "platform/SkinFile.h"

#include <QAbstractButton>
#include <QWidget>

class TForm;

class SkinCaptionButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum Kind { Minimize, Maximize, Close };
    SkinCaptionButton(Kind kind, const Skin& skin, bool hints, QWidget* parent);
    QString Hint() const;
    Kind ButtonKind() const { return kind_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

  private:
    Kind kind_;
    const Skin& skin_;
    bool hints_;
};

class SkinCaption : public QWidget {
    Q_OBJECT
  public:
    SkinCaption(TForm* form, const Skin& skin, bool hints);
    void Relayout();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    TForm* form_;
    const Skin& skin_;
    QList<SkinCaptionButton*> buttons_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

// Paints the frame edges around a skinned window.
class SkinFramePainter : public QObject {
  public:
    SkinFramePainter(TForm* form, const Skin& skin);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TForm* form_;
    const Skin& skin_;
};
