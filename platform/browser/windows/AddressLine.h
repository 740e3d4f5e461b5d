// Where the page of a window that a page opened is: a thin read-only line above it with the
// address and whether the connection is secure, in the user's language, always in view. Such
// a window may be of any site (a sign-in window stays in the program), so it must not be able
// to pass for another site's.
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;

class AddressLine : public QWidget {
    Q_OBJECT
  public:
    explicit AddressLine(QWidget* parent);

    // Shows `url`.
    void Show(const QUrl& url);
    // Whether the connection to `url` is secure (https).
    static bool Secure(const QUrl& url);
    // The caption of a window whose page has `title` at `url`: the title and the host.
    static QString Caption(const QString& title, const QUrl& url);

  private:
    QLabel* security_;
    QLineEdit* address_;
};
