/*
 * Converts words between QString and the byte encoding a Hunspell dictionary names. A UTF-8
 * dictionary passes bytes through unchanged; other encodings use two iconv descriptors opened once
 * in the constructor and closed in the destructor. Pure ASCII bytes skip conversion both ways, so
 * such words still get through when iconv_open fails. A failed or partial conversion gives no
 * value rather than a wrong word.
 */
#include "letters/dictionary_codec.h"

#include <iconv.h>

#include <QByteArray>
#include <QStringDecoder>
#include <cerrno>

namespace vm {

namespace {

// The value iconv_open returns on failure, also kept when no descriptor is opened.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

bool isAscii(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    }
    return true;
}

// Hunspell's encoding names as iconv knows them.
std::string iconvName(const std::string& encoding) {
    // Drops a leading "microsoft-"; for example "microsoft-cp1251" becomes "cp1251", and other
    // names pass unchanged.
    const std::string microsoft = "microsoft-";
    if (encoding.rfind(microsoft, 0) == 0) return encoding.substr(microsoft.size());
    return encoding;
}

// All of `input` through `cd`, or nothing when a character does not convert.
std::optional<std::string> convert(iconv_t cd, const std::string& input) {
    // The descriptors are reused for every word, so shift state left by an earlier conversion is
    // cleared first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    // Four bytes per input byte plus 16 is the output room; a conversion that needs more fails
    // with E2BIG and the word gives nothing.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    // Any invalid or unconvertible sequence makes iconv return -1, and the whole word is refused.
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    // Writes any closing shift sequence the encoding needs into the output.
    if (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    // Keeps only the bytes iconv wrote.
    output.resize(output.size() - outLeft);
    return output;
}

bool sameEncoding(const std::string& a, const char* b) {
    return QByteArray::fromStdString(a).compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

DictionaryCodec::DictionaryCodec(const std::string& encoding)
    : utf8_(sameEncoding(encoding, "UTF-8") || sameEncoding(encoding, "UTF8")),
      toDictionary_(kNoConversion),
      fromDictionary_(kNoConversion) {
    if (utf8_) return;
    const std::string name = iconvName(encoding);
    toDictionary_ = iconv_open(name.c_str(), "UTF-8");
    fromDictionary_ = iconv_open("UTF-8", name.c_str());
}

DictionaryCodec::~DictionaryCodec() {
    if (toDictionary_ != kNoConversion) iconv_close(static_cast<iconv_t>(toDictionary_));
    if (fromDictionary_ != kNoConversion) iconv_close(static_cast<iconv_t>(fromDictionary_));
}

std::optional<std::string> DictionaryCodec::encode(const QString& word) const {
    const QByteArray utf8 = word.toUtf8();
    // A UTF-8 dictionary, or a word of ASCII alone, needs no conversion.
    if (utf8_ || isAscii(utf8)) return utf8.toStdString();
    if (toDictionary_ == kNoConversion) return std::nullopt;
    return convert(static_cast<iconv_t>(toDictionary_), utf8.toStdString());
}

std::optional<QString> DictionaryCodec::decode(const std::string& bytes) const {
    std::optional<std::string> utf8 = bytes;
    // ASCII bytes are already valid UTF-8, so only other bytes go through iconv.
    if (!utf8_ && !isAscii(QByteArray::fromStdString(bytes))) {
        if (fromDictionary_ == kNoConversion) return std::nullopt;
        utf8 = convert(static_cast<iconv_t>(fromDictionary_), bytes);
        if (!utf8) return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArray::fromStdString(*utf8));
    // Bytes that are not valid UTF-8 are refused rather than shown with replacement characters.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace vm
