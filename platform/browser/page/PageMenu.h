// The menu a right click on a page opens: what a user of an app needs, in the user's
// language. The spelling's suggestions for a misspelt word; back, forward, reload; cut, copy,
// paste, select all in a field; copy for a selection; copy the link's address or open it in
// the desktop's browser; save or copy an image; print. The engine's developer items (the
// page's source, the inspector) are left out unless CORVELLA_DEVELOPER_MENU=1 is in the
// environment.
#pragma once

#include <QObject>
#include <QPoint>

class QMenu;
class QWebEngineView;

class PageMenu : public QObject {
    Q_OBJECT
  public:
    // Takes over `view`'s context menu.
    explicit PageMenu(QWebEngineView* view);

  private:
    void Show(const QPoint& at);
    void AddDeveloperItems(QMenu* menu);

    QWebEngineView* view_;
};
