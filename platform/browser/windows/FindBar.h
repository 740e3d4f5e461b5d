// The find bar of a browser view: a small bar over the top right of the page's visible part
// (the window keeps its size, the page its place) with the text to find, the matches counted
// ("2 of 5"), the previous and next match, and a close button. Enter and F3 go to the next
// match, with Shift to the previous; Esc closes it, clears the highlight and gives the page
// the keyboard again.
#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

class FindBar : public QFrame {
    Q_OBJECT
  public:
    // Over `view`, as a child of its parent.
    explicit FindBar(QWebEngineView* view);

    // Shows the bar with its text selected, ready for typing.
    void Open();
    void Close();
    // The next match of the text, or the previous one; opens the bar when it has no text.
    void Next(bool backward);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Find(bool backward);
    void Found(const QWebEngineFindTextResult& result);
    // Over the top right of the part of the view the window shows.
    void Place();

    QPointer<QWebEngineView> view_;
    QLineEdit* text_;
    QLabel* count_;
};
