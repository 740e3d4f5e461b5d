#include "platform/skin/SkinData.h"

#include "platform/components/ProgressBar.h"
#include "platform/components/StatusBar.h"
#include "platform/components/TrayIcon.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/skin/SkinCaption.h"
#include "platform/skin/SkinFramePainter.h"
#include "platform/start/DeploymentFolder.h"
#include "platform/start/StartupTimeline.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

TSkinData::TSkinData(TForm* owner) : QObject(owner), owner_(owner) {}

void TSkinData::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Active")
        Active = AsBool(value);
    else if (property == u"SkinFile")
        SkinFile = AsString(value);
    else if (property == u"SkinFormtype")
        SkinFormtype = AsString(value);
    else if (property == u"DisableTag")
        DisableTag = AsInt(value);
    else if (property == u"SkinControls")
        SkinControls = AsStringList(value);
    else if (property == u"Options")
        Options = AsStringList(value);
    else if (property == u"MenuUpdate")
        MenuUpdate = AsBool(value);
    else if (property == u"MenuMerge")
        MenuMerge = AsBool(value);
    else if (property == u"SkinStore") {
        // Skins are only read from files; no skin is stored in a window description.
        if (AsString(value) != u"(none)")
            throw Exception(QStringLiteral("Invalid property value"));
    } else
        TComponent::SetProperty(property, value);
}

void TSkinData::Loaded() {
    if (!Active || SkinFile.isEmpty())
        return;
    LoadSkinFile();
    StartupTimeline::Mark("skin read");
    if (!skin_)
        return;
    if (owner_->Tag != DisableTag)
        SkinForm(owner_);
    qApp->installEventFilter(this);
}

// The skin's one policy for its file, decided here and nowhere else:
// - no such file: the standard look, without a word (a deployment may leave the skin out);
// - a file that cannot be opened (a folder, no permission): EFOpenError, which stops the
//   window being built, like any file the program cannot open;
// - a skin of the older format: the skin's own notice, then the standard look;
// - a file that is not a skin: a warning naming the file and what is wrong, then the
//   standard look.
void TSkinData::LoadSkinFile() {
    // The bare name is looked up in the working directory where that is the deployment's
    // folder (the launchers and the desktop entries start the program there); from anywhere
    // else, in the deployment's folder: a file of that name where the user happens to start the
    // program (/tmp, a folder of another user's) neither changes nor stops the window.
    // A start whose folder cannot be told keeps the standard look.
    const QString folder = DeploymentFolder::OfThisStart().folder;
    if (folder.isEmpty() && QFileInfo(SkinFile).isRelative())
        return;
    const QString path = QDir(folder).filePath(SkinFile);
    const QFileInfo info(path);
    if (!info.exists())
        return;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(info.absoluteFilePath(), info.isDir()
                                                                ? QStringLiteral("Is a directory")
                                                                : file.errorString()));
    const SkinParseResult result = ParseSkin(file.readAll());
    if (const auto* skin = std::get_if<Skin>(&result)) {
        skin_ = std::make_shared<const Skin>(*skin);
    } else if (std::holds_alternative<SkinOldVersion>(result)) {
        MessageBox(nullptr,
                   QStringLiteral("This is Older Skin File\rPlease update to new version !"),
                   Application->Title, QMessageBox::NoIcon);
    } else {
        MessageBox(nullptr,
                   tr("The skin file \"%1\" cannot be used: %2.\nThe window keeps the "
                      "standard look.")
                       .arg(info.absoluteFilePath(), std::get<SkinMalformed>(result).reason),
                   Application->Title, QMessageBox::Warning);
    }
}

void TSkinData::SkinForm(TForm* form) {
    const Skin& skin = *skin_;
    form->SetSkinFrame(skin.Frame());
    new SkinFramePainter(form, skin_);
    new SkinCaption(form, skin_, Options.contains(u"CaptionButtonHints"));

    QPalette pal = form->ClientArea()->palette();
    pal.setColor(QPalette::Window, skin.buttonFace);
    form->ClientArea()->setPalette(pal);
    form->ClientArea()->setAutoFillBackground(true);
    ApplyToControls(form);
}

void TSkinData::ApplyToControls(TForm* form) {
    const Skin& skin = *skin_;
    // The browser is left as it is.
    for (auto* bar : form->findChildren<TStatusBar*>()) {
        if (bar->Tag == DisableTag || !SkinControls.contains(u"StatusBar"))
            continue;
        bar->SkinBackground = skin.statusBackground;
        bar->SkinText = skin.statusText;
        bar->SkinEdge = skin.statusEdge;
        bar->update();
    }
    for (auto* bar : form->findChildren<TProgressBar*>())
        if (bar->Tag != DisableTag && SkinControls.contains(u"ProgressBar"))
            bar->setStyleSheet(skin.progressBarStyle);
    for (auto* menu : form->findChildren<TPopupMenu*>())
        if (menu->Tag != DisableTag && SkinControls.contains(u"PopupMenu"))
            menu->setStyleSheet(skin.menuStyle);
}

void TSkinData::SkinDialog(QWidget* dialog) {
    dialog->setProperty("corvellaSkinned", true);
    dialog->setStyleSheet(skin_->dialogStyle);
}

bool TSkinData::eventFilter(QObject* watched, QEvent* event) {
    // Message boxes take the skin when they first come up.
    if (event->type() == QEvent::Show) {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && !box->property("corvellaSkinned").toBool())
            SkinDialog(box);
    }
    return QObject::eventFilter(watched, event);
}
