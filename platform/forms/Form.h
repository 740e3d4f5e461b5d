// A top-level window built from a stored window description (see DescriptionReader). Its components
// live in the client area; its frame is the window manager's, or a skin's when one takes it over.
// Its code is in three files by job: Form.cpp (sizes, placement, the description's tables),
// FormWindowState.cpp (showing, minimising and the window manager's late minimise echo) and
// FormProperties.cpp (the stored properties).
#pragma once

#include "platform/forms/Component.h"
#include "platform/forms/CustomForm.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/MainFormOwner.h"
#include "platform/literals/StringLiterals.h"

#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <optional>

enum TBorderStyle { bsNone, bsSingle, bsSizeable };
enum TPosition { poDesigned, poScreenCenter };

class TForm : public QWidget, public TComponent, public TCustomForm {
    Q_OBJECT
  public:
    TForm();
    ~TForm() override;

    // The area the components are placed in; coordinates of components are relative to it.
    QWidget* ClientArea() const { return client_; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Outer size, frame included.
    int Width() const { return geometry_.Outer().width(); }
    int Height() const { return geometry_.Outer().height(); }
    void SetWidth(int width);
    void SetHeight(int height);
    void SetClientSize(const QSize& size);

    void SetWindowState(TWindowState state);
    // Visible, restored when minimised, on top and active.
    void Show();
    void Hide() { hide(); }
    QWidget* Window() override { return this; }
    // Whether this is the application's main form: its close ends the program and its
    // minimise is the application's.
    bool IsMainForm() const { return mainFormOwner_ != nullptr; }
    void BecomeMainForm(TMainFormOwner& owner) override { mainFormOwner_ = &owner; }
    void ShowAtStart(TWindowState state) override;

    // The frame drawn around the client area by a skin; none by default.
    QMargins SkinFrame() const { return geometry_.SkinFrame(); }
    void SetSkinFrame(const QMargins& frame);

    bool HasBorderIcon(const QString& icon) const { return borderIcons_.contains(icon); }
    bool Resizable() const { return borderStyle_ == bsSizeable; }

    // What the window manager's frame adds around the window, as last reported.
    QMargins SystemFrame() const { return geometry_.SystemFrame(); }

    void SetProperty(const QString& property, const QJsonValue& value) override;
    void SetEvent(const QString& event, const TEventHandler& handler) override;

    // Lookup tables for the window description: member fields by component name and
    // handler methods by name.
    using FieldSetter = std::function<void(TComponent*)>;
    void PublishField(const QString& name, FieldSetter setter) { fields_[name] = setter; }
    void PublishHandler(const QString& name, TEventHandler handler) { handlers_[name] = handler; }
    const FieldSetter* Field(const QString& name) const;
    const TEventHandler* Handler(const QString& name) const;

    // Runs the OnCreate handler, if the description set one: its creator calls it once the
    // form is built (TApplication::CreateForm), and reports what the handler throws.
    void DoCreate();

    template <class T> static FieldSetter FieldOf(T*& member) {
        return [&member](TComponent* component) {
            member = dynamic_cast<T*>(component);
            if (!member)
                throw Exception(QStringLiteral("Invalid component type"));
        };
    }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyGeometry();
    void ApplyWindowFlags();
    void CentreOnScreen();
    void UpdateSystemFrame();
    void ShowMinimizedAtStart();
    // The window is on screen (mapped and placed, or active): a minimise asked for before the
    // window manager took the window (a start minimised) is carried out now.
    void CarryOutPendingMinimize();
    // Where the window manager's frame is: the window's place less the frame's extents.
    QPoint FramePosition() const;
    void ReturnToWhereHidden();
    // Tells the widgets their window is active again when the window system never stopped
    // saying so (see the definition).
    void TakeKeyboardBack();

    QWidget* client_;
    // Set once the form is the application's main form.
    TMainFormOwner* mainFormOwner_ = nullptr;
    FormGeometry geometry_;
    TBorderStyle borderStyle_ = bsSizeable;
    QStringList borderIcons_ = {u"biSystemMenu"_s, u"biMinimize"_s, u"biMaximize"_s};
    TPosition position_ = poDesigned;
    bool shownOnce_ = false;
    bool placing_ = false;
    // The screen the window is centred on while it is placed: the one it was first shown on.
    QPointer<QScreen> placingScreen_;
    // Between a restore and the window being on screen again, a minimise that the window
    // system reports is a late echo of the last minimise, not a new one.
    bool restoring_ = false;
    bool minimizeWhenShown_ = false;
    // Where the frame was when the window was last hidden (to the tray).
    std::optional<QPoint> hiddenAt_;
    bool exposedOnce_ = false;
    TNotifyEvent onCreate_;
    QHash<QString, FieldSetter> fields_;
    QHash<QString, TEventHandler> handlers_;
};
