#pragma once

#include "platform/core/SkinFile.h"

#include <QObject>

class TForm;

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
