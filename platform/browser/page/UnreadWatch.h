// The main page's unread count, for a deployment that shows it ("counter"): the badge the page
// set through the Badging API while its document lasts, else the count its title shows
// (UnreadCount). Looked at only when the title or the badge changes; a new document of the
// page starts without a badge. The count shown holds through the load of the next document
// until that one shows its own, or a moment after its load if it shows none (UnreadHold).
#pragma once

#include "platform/browser/logic/UnreadHold.h"

#include <QObject>
#include <QTimer>

class BrowserPage;

class UnreadWatch : public QObject {
    Q_OBJECT
  public:
    explicit UnreadWatch(BrowserPage* page);

  signals:
    // At each change of the title or the badge, unless the count shown is held through a load:
    // 0 for none, -1 for something new without a number. It may repeat.
    void Changed(int count);

  private:
    void Update();

    BrowserPage* page_;
    int badge_ = 0;
    UnreadHold hold_;
    QTimer grace_; // the time after a load during which a held count stays
};
