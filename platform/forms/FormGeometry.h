// The sizes of a window: its outer size (frame included) and its client size, and the frames
// between them (a skin's, drawn by the window, and the window manager's). A dimension set as
// an outer size keeps its outer size when a frame changes; the others keep their client size.
#pragma once

#include <QMargins>
#include <QMarginsF>
#include <QSize>

class FormGeometry {
  public:
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);
    // Sets both client dimensions: from now on, both keep their client size.
    void SetClientSize(const QSize& size);
    void SetSkinFrame(const QMargins& frame);
    // The window manager's frame in logical pixels with its fractions (a scaled screen), so
    // that outer sizes come out right in device pixels. Returns whether it changed.
    bool SetSystemFrame(const QMarginsF& frame);

    QSize Outer() const { return outer_; }
    // At least 1 x 1: a window needs a pixel to be shown at all, so a size of 0 or less still
    // gives a window the user can see and minimise.
    QSize Client() const { return client_; }
    QMargins SkinFrame() const { return skinFrame_; }
    QMargins SystemFrame() const { return systemFrame_.toMargins(); }
    // The window's own size: the client area and the skin's frame.
    QSize Window() const { return client_.grownBy(skinFrame_); }

  private:
    void Update();

    QSize client_{1, 1};
    QSize requestedClient_{0, 0};
    QSize outer_{0, 0};
    bool outerWidthSet_ = false;
    bool outerHeightSet_ = false;
    QMargins skinFrame_;
    QMarginsF systemFrame_;
};
