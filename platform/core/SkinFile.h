// Skin files: what a skin gives a window. The format is described in docs/skin-format.md.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QMargins>
#include <QString>
#include <variant>

struct Skin {
    QString name;
    int border = 4;         // frame width on the left, right and bottom
    int captionHeight = 24; // caption bar height, above the client area
    int buttonWidth = 30;   // caption buttons are buttonWidth x captionHeight
    QColor frame, frameEdge;
    QColor caption, captionInactive, captionText, captionTextInactive;
    QColor buttonHover, buttonPressed, closeHover, glyph;
    qreal glyphWidth = 1.2;
    QColor buttonFace;
    QColor statusBackground, statusText, statusEdge;
    QString progressBarStyle; // a Qt style sheet for the progress bar
    QString menuStyle;        // a Qt style sheet for pop-up menus
    QString dialogStyle;      // a Qt style sheet for message boxes
    // Glyph strokes on a 10 x 10 grid.
    QList<QLineF> closeGlyph, minimizeGlyph, maximizeGlyph, restoreGlyph;

    // Borders around the client area: caption included at the top.
    QMargins Frame() const { return QMargins(border, border + captionHeight, border, border); }
};

struct SkinOldVersion {
    int version;
};
struct SkinMalformed {
    QString reason;
};

using SkinParseResult = std::variant<Skin, SkinOldVersion, SkinMalformed>;

inline constexpr int SkinFormatVersion = 1;

SkinParseResult ParseSkin(const QByteArray& content);
