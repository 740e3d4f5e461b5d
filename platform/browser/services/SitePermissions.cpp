#include "platform/browser/services/SitePermissions.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/start/StringLiterals.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>

QString SitePermissions::Site(const QUrl& origin) {
    return origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                           QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

QString SitePermissions::FeatureText(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::Notifications:
        return tr("show notifications");
    case QWebEnginePage::Geolocation:
        return tr("know your location");
    case QWebEnginePage::MediaAudioCapture:
        return tr("use your microphone");
    case QWebEnginePage::MediaVideoCapture:
        return tr("use your camera");
    case QWebEnginePage::MediaAudioVideoCapture:
        return tr("use your camera and microphone");
    case QWebEnginePage::MouseLock:
        return tr("hide and lock your mouse pointer");
    case QWebEnginePage::DesktopVideoCapture:
        return tr("share your screen");
    case QWebEnginePage::DesktopAudioVideoCapture:
        return tr("share your screen and its sound");
    }
    return tr("use a feature of this computer");
}

void SitePermissions::Request(QWebEnginePage* page, const QUrl& origin,
                              QWebEnginePage::Feature feature) {
    QPointer<QWebEnginePage> guard(page);
    QTimer::singleShot(0, this, [this, guard, origin, feature] {
        if (!guard)
            return;
        const QString site = Site(origin);
        const QString key = site + u' ' + QString::number(feature);
        auto known = answers_.constFind(key);
        bool allowed;
        if (known != answers_.cend()) {
            allowed = *known;
        } else {
            QWebEngineView* view = QWebEngineView::forPage(guard);
            allowed = Ask(view ? view->window() : nullptr, site, feature);
            answers_.insert(key, allowed);
        }
        if (guard)
            guard->setFeaturePermission(origin, feature,
                                        allowed ? QWebEnginePage::PermissionGrantedByUser
                                                : QWebEnginePage::PermissionDeniedByUser);
    });
}

bool SitePermissions::Ask(QWidget* owner, const QString& site,
                          QWebEnginePage::Feature feature) const {
    QMessageBox box(owner);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("Permission"));
    // The site's name is the page's to choose: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("%1 wants to %2.").arg(site, FeatureText(feature)));
    qCInfo(lcBrowser).noquote() << u"[%1] %2"_s.arg(box.windowTitle(), box.text());
    QPushButton* allow = box.addButton(tr("&Allow"), QMessageBox::AcceptRole);
    QPushButton* deny = box.addButton(tr("&Deny"), QMessageBox::RejectRole);
    box.setDefaultButton(deny);
    box.setEscapeButton(deny);
    box.exec();
    return box.clickedButton() == allow;
}
