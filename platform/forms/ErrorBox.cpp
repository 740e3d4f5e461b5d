#include "platform/forms/ErrorBox.h"

#include "platform/core/Exceptions.h"
#include "platform/forms/Dialogs.h"
#include "platform/start/ProgramFile.h"

#include <QFileInfo>

namespace ErrorBox {

QString Text(const QString& message) {
    // Compares character codes: "Failed" gains a full stop, "Done!" does not, as '!' sorts below
    // '.'.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void Show(const Exception& e, const QString& caption, QWidget* owner) {
    MessageBox(owner, Text(e.Message()), caption, QMessageBox::Critical);
}

} // namespace ErrorBox

void ShowLastResortError(const std::exception& e) {
    const auto* known = dynamic_cast<const Exception*>(&e);
    const QString className = QString::fromLatin1(known ? known->ClassName() : "Exception");
    QString message = known ? known->Message() : QString::fromUtf8(e.what());
    if (!message.endsWith(u'.'))
        message += u'.';
    const auto address = reinterpret_cast<quintptr>(known ? known->Address() : nullptr);
    const QString text =
        QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
            .arg(className, QFileInfo(ProgramFile::Executable()).fileName(),
                 QStringLiteral("%1").arg(address, 16, 16, QChar(u'0')).toUpper(), message);
    MessageBox(nullptr, text, QStringLiteral("Application Error"), QMessageBox::Critical);
}
