#include "platform/forms/Dialogs.h"

#include "platform/forms/FormsLog.h"
#include "platform/literals/StringLiterals.h"

void MessageBox(QWidget* owner, const QString& text, const QString& caption,
                QMessageBox::Icon icon) {
    qCInfo(lcForms).noquote() << u"[%1] %2"_s.arg(caption, QString(text).replace(u'\r', u' '));
    // A carriage return breaks the line, as it does in the desktop's own boxes.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(icon, caption, shown, QMessageBox::Ok, owner);
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
}
