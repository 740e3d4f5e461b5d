#include "platform/browser/page/UnreadWatch.h"

#include "platform/browser/logic/UnreadCount.h"
#include "platform/browser/page/BrowserPage.h"

#include <QWebEngineLoadingInfo>
#include <optional>

UnreadWatch::UnreadWatch(BrowserPage* page) : QObject(page), page_(page) {
    grace_.setSingleShot(true);
    grace_.setInterval(UnreadHold::GraceAfterLoad);
    connect(&grace_, &QTimer::timeout, this, [this] {
        if (hold_.Passed())
            Update();
    });
    connect(page, &QWebEnginePage::titleChanged, this, &UnreadWatch::Update);
    connect(page, &BrowserPage::BadgeSet, this, [this](int count) {
        badge_ = count;
        Update();
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            grace_.stop();
            hold_.Started();
            // A badge is its document's: the next document of the main page starts without one
            // (what shows is held meanwhile).
            badge_ = 0;
        } else {
            if (hold_.Loaded())
                grace_.start();
            // A title the same as the last document's is not told again: its count is looked
            // at here, and one of its own ends the hold.
            Update();
        }
    });
}

void UnreadWatch::Update() {
    const std::optional<int> count =
        hold_.Counted(badge_ != 0 ? badge_ : UnreadCount::FromTitle(page_->title()));
    if (!count)
        return;
    // A count of the new document's own ends the hold.
    grace_.stop();
    emit Changed(*count);
}
