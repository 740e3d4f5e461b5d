// The skin component: reads a skin file once, while its window is built, and gives the
// window a frame, caption bar and caption buttons of its own, and its controls the skin's
// colours. Components, menus and windows whose tag is DisableTag keep the standard look.
#pragma once

#include "platform/core/SkinFile.h"
#include "platform/forms/Component.h"

#include <QObject>
#include <memory>

class TForm;

class TSkinData : public QObject, public TComponent {
    Q_OBJECT
  public:
    explicit TSkinData(TForm* owner);

    bool Active = false;
    QString SkinFile;
    QString SkinFormtype;
    int DisableTag = 99;
    QStringList SkinControls;
    QStringList Options;
    bool MenuUpdate = false;
    bool MenuMerge = false;

    void SetProperty(const QString& property, const QJsonValue& value) override;
    void Loaded() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LoadSkinFile();
    void SkinForm(TForm* form);
    void ApplyToControls(TForm* form);
    void SkinDialog(QWidget* dialog);

    TForm* owner_;
    // Shared with what draws it, which may outlive this component.
    std::shared_ptr<const Skin> skin_;
};
