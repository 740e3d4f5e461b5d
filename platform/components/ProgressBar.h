// A progress bar with a range that must stay ordered: a maximum below the minimum is refused.
#pragma once

#include "platform/forms/Component.h"

#include <QProgressBar>

class TProgressBar : public QProgressBar, public TComponent {
    Q_OBJECT
  public:
    explicit TProgressBar(QWidget* parent);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Raise ERangeError "TProgressBar property out of range" for an unordered range; the bar
    // is then left unchanged.
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

    void SetProperty(const QString& property, const QJsonValue& value) override;

  private:
    // An empty range would turn the bar into an endlessly animated busy indicator; it is
    // drawn as an empty bar instead.
    void Display();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
