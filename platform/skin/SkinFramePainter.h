#pragma once

#include "platform/core/SkinFile.h"

#include <QObject>
#include <memory>

class TForm;

// Paints the frame edges around a skinned window.
class SkinFramePainter : public QObject {
  public:
    SkinFramePainter(TForm* form, std::shared_ptr<const Skin> skin);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TForm* form_;
    std::shared_ptr<const Skin> skin_;
};
