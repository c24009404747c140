#include "core/code_page_validator.h"

#include <QList>
#include <string>

#include "xbase/codepage.h"

namespace vm {

CodePageValidator::CodePageValidator(QObject* parent) : QValidator(parent) {}

QValidator::State CodePageValidator::validate(QString& input, int&) const {
    if (!codePage_) return Acceptable;
    for (const char32_t c : input.toUcs4()) {
        std::string utf8;
        xbase::appendUtf8(utf8, c);
        std::string bytes;
        if (codePage_->fromUtf8(utf8, bytes)) continue;
        // validate() is const for QLineEdit's sake; telling why changes nothing.
        emit const_cast<CodePageValidator*>(this)->refused(
            QStringLiteral("This file cannot hold the character \"") + QString::fromUcs4(&c, 1) +
            QStringLiteral("\" (code page ") + QLatin1String(codePage_->name()) + QLatin1Char(')'));
        return Invalid;
    }
    return Acceptable;
}

}  // namespace vm
