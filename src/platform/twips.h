// Geometry in twips, the unit the windows were drawn in: 15 twips to a pixel.
#pragma once

#include <QRectF>

class QWidget;

namespace tresko {

inline constexpr int kTwipsPerPixel = 15;

int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsToPixels(const QRectF& twips);

// Places a widget by twips. The exact twips are kept with the widget so that
// repeated computations on them do not drift through rounding to pixels.
void setTwipsGeometry(QWidget* widget, const QRectF& twips);
QRectF twipsGeometry(const QWidget* widget);

}  // namespace tresko

#include <QString>

namespace tresko {

// Creates a control of a window: named as the control is named, placed in twips.
template <typename Widget>
Widget* makeControl(QWidget* parent, const char* name, const QRectF& twips) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(widget, twips);
    // Enter belongs to the box being typed in: no button of a dialog presses itself on it
    // unless the dialog makes it the default.
    if constexpr (requires { widget->setAutoDefault(false); }) widget->setAutoDefault(false);
    return widget;
}

// The same for a control with a caption (a button, a label, a frame).
template <typename Widget>
Widget* makeCaptioned(QWidget* parent, const char* name, const QString& caption, const QRectF& twips) {
    auto* widget = makeControl<Widget>(parent, name, twips);
    if constexpr (requires { widget->setTitle(caption); }) widget->setTitle(caption);
    else widget->setText(caption);
    return widget;
}

}  // namespace tresko
