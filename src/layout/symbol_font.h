#pragma once

#include <QFont>
#include <QString>

namespace vm {

// Symbol fonts of the layouts' home platform are rarely installed here. Their
// characters are drawn as the Unicode symbols they show, in a font that has
// those symbols.
bool isMappedSymbolFont(const QString& family);
// The Unicode text for one character code (32..255) of the symbol font.
QString symbolText(const QString& family, int code);
// The caption as drawn: mapped when the font is a mapped symbol font.
QString drawnSymbolText(const QString& family, const QString& caption);
// The family that holds the mapped symbols.
QString symbolFallbackFamily();

}  // namespace vm
