#include "core/capitals.h"

#include <QList>
#include <string>

#include "xbase/codepage.h"

namespace vm {

QString inCapitals(const QString& text, const xbase::CodePage& codePage) {
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        std::string utf8;
        xbase::appendUtf8(utf8, c);
        std::string bytes;
        if (codePage.fromUtf8(utf8, bytes) && bytes.size() == 1) {
            const auto upper = codePage.upper(static_cast<unsigned char>(bytes[0]));
            out += QString::fromUcs4(std::u32string(1, codePage.toUnicode(upper)).data(), 1);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QString inCapitals(const QString& text) {
    return inCapitals(text, xbase::CodePage::get(xbase::CodePage::Id::Windows1252));
}

}  // namespace vm
