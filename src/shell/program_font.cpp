#include "shell/program_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include "platform/twips.h"

#include <cmath>

namespace tresko {

namespace {

// The smallest size a caption is shrunk to, in points on the screen the windows were drawn for.
constexpr double kSmallestPoints = 5;
// The font size a caption was last fitted with; a font of another size was set by its window.
const char* const kFittedProperty = "captionFittedPoints";
const char* const kBaseProperty = "captionBasePoints";
// What the caption was last fitted for: its text, the control's width and its window's size.
const char* const kFittedForProperty = "captionFittedFor";

QString captionOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        // Wrapped and rich text lay themselves out over the label's height.
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return {};
        return label->text();
    }
    return {};
}

// The width the control leaves its caption's text when the caption is drawn in the given font,
// for text of the given width. The style measures its margins with the font it is told, and
// the control still has the font it had before: margins taken with that font would count the
// old size's text width beside the new one.
int roomFor(const QWidget* control, const QString& caption, const QFont& font, int textWidth) {
    const QStyle* style = control->style();
    if (qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        option.fontMetrics = QFontMetrics(font);
        return control->width() - style->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), control).width();
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        option.fontMetrics = QFontMetrics(font);
        option.text = caption;
        const auto type = qobject_cast<const QCheckBox*>(control) ? QStyle::CT_CheckBox : QStyle::CT_RadioButton;
        const int whole = style->sizeFromContents(type, &option, QSize(textWidth, 0), control).width();
        return control->width() - (whole - textWidth);
    }
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.fontMetrics = QFontMetrics(font);
        option.text = caption;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return control->width() - 2 * std::max(0, label.left()) - (label.width() - textWidth);
    }
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    return control->width();
}

int textWidth(const QFont& font, const QString& caption) {
    int widest = 0;
    for (const QString& line : caption.split(u'\n'))
        widest = std::max(widest, QFontMetrics(font).size(Qt::TextShowMnemonic, line).width());
    return widest;
}

// A frame's font is also the font of what it holds: before the frame's font changes for its
// caption, each control inside keeps the size it has.
void keepChildrenSizes(QWidget* control) {
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QFont own = child->font();
        if (child->isWindow() || own.pointSizeF() <= 0) continue;
        own.setPointSizeF(own.pointSizeF());
        child->setFont(own);
    }
}

// Shows the control's caption in the largest size of its font that fits, up to the size its
// window gave it; the controls it holds keep theirs.
void fitCaption(QWidget* control) {
    const QString caption = captionOf(control);
    if (caption.isEmpty()) return;
    QFont font = control->font();
    const QVariant fitted = control->property(kFittedProperty);
    if (!fitted.isValid() || fitted.toDouble() != font.pointSizeF()) control->setProperty(kBaseProperty, font.pointSizeF());
    const double base = control->property(kBaseProperty).toDouble();
    if (base <= 0) return;  // a font in pixels: a size the window chose for itself
    // Paints come often; a caption is measured again only when something it depends on changed.
    const QString fittedFor = QStringLiteral("%1\n%2\n%3").arg(control->width()).arg(base).arg(caption);
    if (control->property(kFittedForProperty).toString() == fittedFor) return;
    control->setProperty(kFittedForProperty, fittedFor);
    double points = base;
    font.setPointSizeF(points);
    const double smallest = shownPoints(kSmallestPoints);
    for (int width = textWidth(font, caption); points > smallest && width > roomFor(control, caption, font, width);
         width = textWidth(font, caption)) {
        points = std::max(smallest, points - 0.25);
        font.setPointSizeF(points);
    }
    if (points == control->font().pointSizeF()) return;
    control->setProperty(kFittedProperty, points);
    keepChildrenSizes(control);
    control->setFont(font);
}

// Fits each caption just before it is painted, so that it fits whatever its window wrote in it.
class CaptionFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) fitCaption(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

QString captionThatFits(const QWidget* control, const QString& lead, const QString& tail) {
    QFont smallest = control->font();
    smallest.setPointSizeF(shownPoints(kSmallestPoints));
    const auto fits = [&](const QString& caption) {
        const int width = textWidth(smallest, caption);
        return width <= roomFor(control, caption, smallest, width);
    };
    QString caption = lead + tail;
    for (qsizetype kept = tail.size() - 1; kept > 0 && !fits(caption); --kept)
        caption = lead + tail.left(kept).trimmed() + QChar(0x2026);
    return caption;
}

void useProgramFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(shownPoints(8));
    QApplication::setFont(font);
    static CaptionFitter* fitter = nullptr;
    if (!fitter) {
        fitter = new CaptionFitter(qApp);
        qApp->installEventFilter(fitter);
    }
}

}  // namespace tresko
