/*
 * Turns the letter designer's default-font preference into a menu caption and a QTextCharFormat,
 * and merges that format into an editor's current character format.
 */
#include "letters/designer/letter_default_font.h"

#include <QTextCharFormat>
#include <QTextEdit>

#include "design/design_session.h"

namespace vm {

QString defaultFontMenuCaption(const FontPreference& font) {
    // The same words as the other designers' default-font buttons.
    return QLatin1Char('&') + DesignSession::defaultFontCaption(font);
}

QTextCharFormat defaultFontFormat(const FontPreference& font) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.name});
    // A size of zero or less leaves the point size unset, so merging keeps the size already at the
    // caret.
    if (font.size > 0) format.setFontPointSize(font.size);
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic);
    return format;
}

void applyDefaultFont(QTextEdit& editor, const FontPreference& font) {
    // Merging changes only the properties the format sets, which is why colour and underline
    // survive.
    editor.mergeCurrentCharFormat(defaultFontFormat(font));
}

}  // namespace vm
