#include "platform/browser/services/SitePermissions.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>
#include <utility>

QString SitePermissions::Site(const QUrl& origin) {
    return origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                           QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

QString SitePermissions::FeatureText(Feature feature) {
    switch (feature) {
    case Feature::Notifications:
        return tr("show notifications");
    case Feature::Geolocation:
        return tr("know your location");
    case Feature::MediaAudioCapture:
        return tr("use your microphone");
    case Feature::MediaVideoCapture:
        return tr("use your camera");
    case Feature::MediaAudioVideoCapture:
        return tr("use your camera and microphone");
    case Feature::MouseLock:
        return tr("hide and lock your mouse pointer");
    case Feature::DesktopVideoCapture:
        return tr("share your screen");
    case Feature::DesktopAudioVideoCapture:
        return tr("share your screen and its sound");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case Feature::ClipboardReadWrite:
        return tr("read and change your clipboard");
    case Feature::LocalFontsAccess:
        return tr("use the fonts installed on this computer");
    case Feature::Unsupported:
        break;
#endif
    }
    return tr("use a feature of this computer");
}

void SitePermissions::Watch(QWebEnginePage* page) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(page, &QWebEnginePage::permissionRequested, this,
            [this, page](QWebEnginePermission permission) {
                Request(page, permission.origin(), permission.permissionType(),
                        [permission](bool allowed) {
                            if (allowed)
                                permission.grant();
                            else
                                permission.deny();
                        });
            });
#else
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [this, page](const QUrl& origin, Feature feature) {
                Request(page, origin, feature, [page, origin, feature](bool allowed) {
                    page->setFeaturePermission(origin, feature,
                                               allowed ? QWebEnginePage::PermissionGrantedByUser
                                                       : QWebEnginePage::PermissionDeniedByUser);
                });
            });
#endif
}

void SitePermissions::Request(QWebEnginePage* page, const QUrl& origin, Feature feature,
                              std::function<void(bool allowed)> answer) {
    QPointer<QWebEnginePage> guard(page);
    QTimer::singleShot(0, this, [this, guard, origin, feature, answer = std::move(answer)] {
        if (!guard)
            return;
        const QString site = Site(origin);
        const QString key = site + u' ' + QString::number(static_cast<int>(feature));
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
            answer(allowed);
    });
}

bool SitePermissions::Ask(QWidget* owner, const QString& site, Feature feature) const {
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
