#pragma once
// Words between the program's text and the byte encoding a dictionary is
// written in (its "SET" line: UTF-8, ISO8859-1, KOI8-R ...).

#include <QString>
#include <optional>
#include <string>

namespace vm {

class DictionaryCodec {
public:
    explicit DictionaryCodec(const std::string& encoding);
    ~DictionaryCodec();
    DictionaryCodec(const DictionaryCodec&) = delete;
    DictionaryCodec& operator=(const DictionaryCodec&) = delete;

    // The word in the dictionary's bytes; nothing when a character has no
    // place in that encoding (such a word cannot be in the dictionary).
    std::optional<std::string> encode(const QString& word) const;
    // A dictionary word as text; nothing when its bytes are not valid.
    std::optional<QString> decode(const std::string& bytes) const;

private:
    bool utf8_;
    // iconv descriptors for other encodings; (void*)-1 when the system
    // cannot convert, and then only plain ASCII words get through.
    void* toDictionary_;
    void* fromDictionary_;
};

}  // namespace vm
