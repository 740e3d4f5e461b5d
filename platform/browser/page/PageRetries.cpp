/*
 * Loads an address again after a failure that may pass, with a notice in the page meanwhile.
 * Loading takes the page's load events: a retryable failure stores the address, shows the notice
 * and starts the single-shot timer, and Retry loads the address when the timer ends or TryNow cuts
 * the wait short. A good load clears the address and the count of attempts.
 */
#include "platform/browser/page/PageRetries.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/logic/LoadRetry.h"
#include "platform/browser/page/OwnPages.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/ProxySetting.h"

#include <QProcessEnvironment>
#include <QWebEnginePage>

PageRetries::PageRetries(QWebEnginePage* page) : QObject(page), page_(page) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PageRetries::Retry);
}

void PageRetries::Loading(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // A load of the user's own (or the page's) takes the place of the pending try.
        if (!retrying_)
            timer_.stop();
        // The mark holds for one start only; the next start counts as somebody else's and stops a
        // pending try.
        retrying_ = false;
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        // An error page that loads well does not mean the site was reached, so the address and the
        // count stay.
        if (!info.isErrorPage()) {
            failed_.clear();
            attempts_ = 0;
        }
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    if (!LoadRetry::Retryable(info.errorDomain(), info.errorCode())) {
        // Shown by the engine's own page; said here too. A stop is the user's (or the
        // page's) own doing, and an HTTP status is the site's answer.
        if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
            info.errorCode() != LoadRetry::Aborted)
            qCWarning(lcBrowser).noquote()
                << u"%1 failed to load (%2, error %3); not tried again"_s.arg(
                       info.url().toDisplayString(), info.errorString(),
                       QString::number(info.errorCode()));
        return;
    }
    // The count belongs to one address: its failures in a row pass 0, 1, 2 to DelayMs, and another
    // address begins at 0 again.
    if (info.url() != failed_)
        attempts_ = 0;
    failed_ = info.url();
    const int delay = LoadRetry::DelayMs(attempts_++);
    qCWarning(lcBrowser).noquote() << u"%1 could not be loaded (%2); trying again in %3 s"_s.arg(
        failed_.toDisplayString(), info.errorString(), QString::number(delay / 1000));
    // Used only for the wording of the reason; a proxy set here goes before the environment's.
    const QString proxy =
        proxy_.isEmpty()
            ? ProxySetting::FromEnvironment(failed_, QProcessEnvironment::systemEnvironment())
            : proxy_;
    OwnPages::Show(page_,
                   OwnPages::Failed(failed_, LoadRetry::Reason(info.errorDomain(), info.errorCode(),
                                                               info.errorString(), proxy)));
    timer_.start(delay);
    emit TryingAgain();
}

void PageRetries::TryNow() {
    if (timer_.isActive()) {
        // Retry's own load start does not stop the timer, so without this it would fire later and
        // load the page a second time.
        timer_.stop();
        Retry();
    }
}

void PageRetries::Retry() {
    if (failed_.isEmpty())
        return;
    retrying_ = true;
    page_->load(failed_);
}
