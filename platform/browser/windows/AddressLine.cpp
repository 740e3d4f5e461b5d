/*
 * Builds a read-only line of a security word and an address, which Show fills from one URL; Secure
 * and Caption keep no state and can be used without the widget.
 */
#include "platform/browser/windows/AddressLine.h"

#include "platform/literals/StringLiterals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

AddressLine::AddressLine(QWidget* parent)
    : QWidget(parent), security_(new QLabel(this)), address_(new QLineEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(6);
    layout->addWidget(security_);
    layout->addWidget(address_, 1);
    address_->setReadOnly(true);
    address_->setFrame(false);
    // Tab passes the line by, while a click still lets the user select and copy the address.
    address_->setFocusPolicy(Qt::ClickFocus);
    address_->setAccessibleName(tr("Address"));
}

bool AddressLine::Secure(const QUrl& url) {
    // QUrl keeps schemes in lower case, so HTTPS matches too; about:blank counts as not secure.
    return url.scheme() == u"https";
}

QString AddressLine::Caption(const QString& title, const QUrl& url) {
    const QString host = url.host();
    if (host.isEmpty())
        return title;
    if (title.isEmpty() || title == host)
        return host;
    return tr("%1 – %2", "window caption: the page's title, the host").arg(title, host);
}

void AddressLine::Show(const QUrl& url) {
    const bool secure = Secure(url);
    security_->setText(secure ? tr("Secure") : tr("Not secure"));
    security_->setAccessibleName(security_->text());
    // In the palette's colour when secure, in red and bold when not.
    security_->setStyleSheet(secure ? QString() : u"color: #b00020; font-weight: bold"_s);
    address_->setText(url.toDisplayString());
    // Shows a long address from its start, where scheme and host stand, not from its end.
    address_->setCursorPosition(0);
}
