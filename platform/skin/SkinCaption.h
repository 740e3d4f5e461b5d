// The caption bar a skin draws in place of the window manager's: icon, caption text and
// caption buttons. Dragging it moves the window.
#pragma once

#include "platform/core/SkinFile.h"

#include <QWidget>
#include <memory>

class TForm;

class SkinCaptionButton;

class SkinCaption : public QWidget {
    Q_OBJECT
  public:
    SkinCaption(TForm* form, std::shared_ptr<const Skin> skin, bool hints);
    void Relayout();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    TForm* form_;
    std::shared_ptr<const Skin> skin_;
    QList<SkinCaptionButton*> buttons_;
    QPoint dragOffset_;
    bool dragging_ = false;
};
