// Geometry in twips, the unit the windows were drawn in: 15 twips to a pixel on the 1024x768
// screen they were drawn for, fewer on a larger screen so that a window fills it as it filled that one.
#pragma once

#include <QRectF>

class QWidget;

namespace tresko {

// Twips to a pixel on the screen the windows were drawn for.
inline constexpr int kTwipsPerPixel = 15;

// How much larger than drawn everything is shown: the primary screen's available height over
// 768, never below 1. Measured once, when first asked. Only what is shown scales: files the
// program writes keep their pixel sizes, stored positions their twips.
double screenScale();
// Fixes the scale, for tests that show the windows as a larger screen would.
void setScreenScaleForTests(double scale);
double twipsPerPixel();

int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsToPixels(const QRectF& twips);
// A font size given for the screen the windows were drawn for, as shown on this one.
double shownPoints(double points);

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
