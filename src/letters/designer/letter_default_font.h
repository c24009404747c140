#pragma once
// The letter designer's default font: the font a new letter starts with and
// the menu item that changes it, kept in the settings file's Letter section.

#include <QString>

#include "core/settings.h"

class QTextCharFormat;
class QTextEdit;

namespace vm {

// "&Default Font: Arial, 10 pt " with ", bold" and ", italic" when they are.
QString defaultFontMenuCaption(const FontPreference& font);

// The character format of the font: family, size, bold and italic.
QTextCharFormat defaultFontFormat(const FontPreference& font);

// Makes the font the editor's current character format, so text typed from
// the caret on takes it; the caret's other attributes (colour, underline)
// stay.
void applyDefaultFont(QTextEdit& editor, const FontPreference& font);

}  // namespace vm
