// A caption button of a skinned window: minimise, maximise or close, drawn from the skin.
#pragma once

#include "platform/core/SkinFile.h"

#include <QAbstractButton>
#include <memory>

class SkinCaptionButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum Kind { Minimize, Maximize, Close };
    SkinCaptionButton(Kind kind, std::shared_ptr<const Skin> skin, bool hints, QWidget* parent);
    QString Hint() const;

  protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

  private:
    Kind kind_;
    std::shared_ptr<const Skin> skin_;
    bool hints_;
};
