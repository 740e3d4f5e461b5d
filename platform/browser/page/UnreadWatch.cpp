#include "platform/browser/page/UnreadWatch.h"

#include "platform/browser/logic/UnreadCount.h"
#include "platform/browser/page/BrowserPage.h"

#include <QWebEngineLoadingInfo>

UnreadWatch::UnreadWatch(BrowserPage* page) : QObject(page), page_(page) {
    connect(page, &QWebEnginePage::titleChanged, this, &UnreadWatch::Update);
    connect(page, &BrowserPage::BadgeSet, this, [this](int count) {
        badge_ = count;
        Update();
    });
    // A badge is its document's: the next document of the main page starts without one.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus || badge_ == 0)
            return;
        badge_ = 0;
        Update();
    });
}

void UnreadWatch::Update() {
    emit Changed(badge_ != 0 ? badge_ : UnreadCount::FromTitle(page_->title()));
}
