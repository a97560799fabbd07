// The locked, borderless text box a help topic is shown in.
#pragma once

#include <QColor>

class QPlainTextEdit;
class QWidget;

namespace tresko {

QPlainTextEdit* makeHelpTextBox(QWidget* parent, const QColor& background);

}  // namespace tresko
