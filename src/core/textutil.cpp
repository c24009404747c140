#include "core/textutil.h"

namespace vm {

namespace {

constexpr QChar blank = u' ';

bool isOAt(QStringView text, qsizetype i) {
    return text[i] == u'O' || text[i] == u'o';
}

bool isNAt(QStringView text, qsizetype i) {
    return text[i] == u'N' || text[i] == u'n';
}

}  // namespace

QString leftTrim(QStringView text) {
    qsizetype first = 0;
    while (first < text.size() && text[first] == blank) ++first;
    return text.mid(first).toString();
}

QString rightTrim(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == blank) --end;
    return text.left(end).toString();
}

QString trim(QStringView text) {
    return leftTrim(rightTrim(text));
}

QString cutAtOn(QStringView text) {
    // Compared character by character instead of searching toUpper(text):
    // upper-casing can change the length (sharp s -> SS) and so shift the cut.
    for (qsizetype i = 0; i + 4 <= text.size(); ++i) {
        if (text[i] == blank && isOAt(text, i + 1) && isNAt(text, i + 2) && text[i + 3] == blank)
            return text.left(i).toString();
    }
    return text.toString();
}

}  // namespace vm
