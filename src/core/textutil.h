#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace vm {

// A blank is the space character only; tabs and other white space are kept,
// as in the fixed-width fields these routines clean up.
QString leftTrim(QStringView text);
QString rightTrim(QStringView text);
QString trim(QStringView text);

// The text before the first " ON " in any letter case, or the whole text when
// there is none: "Mary Jones on behalf of ACME" -> "Mary Jones".
QString cutAtOn(QStringView text);

constexpr bool isLowerAsciiLetter(QChar c) noexcept {
    return c.unicode() >= u'a' && c.unicode() <= u'z';
}

// Capital of a letter a to z; any other character comes back unchanged.
constexpr QChar upperLetter(QChar c) noexcept {
    return isLowerAsciiLetter(c) ? QChar(char16_t(c.unicode() & ~0x20)) : c;
}

}  // namespace vm
