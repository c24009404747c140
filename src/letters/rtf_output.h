#pragma once

#include <QStringView>
#include <string>
#include <string_view>

namespace vm {

// RTF text being written: control words, escaped text and the characters
// beyond ASCII as \'hh in Windows-1252 or \uN with a '?' for readers
// without Unicode. Puts the space that ends a word only where text would
// otherwise run into it.
class RtfOutput {
public:
    void word(std::string_view name);
    void word(std::string_view name, int param);
    // Text of a letter; characters it cannot hold are left out, a tab
    // becomes \tab and a line separator \line.
    void text(QStringView text);
    void openGroup();
    void closeGroup();
    void lineEnd();
    // Bytes of data as hexadecimal digits, in lines.
    void hex(const char* data, qsizetype size);

    std::string take() { return std::move(out_); }

private:
    void character(char32_t c);
    void plain(char c);

    std::string out_;
    bool afterWord_ = false;
};

// True when `text` holds a character RtfOutput::text writes.
bool hasWrittenText(QStringView text);

}  // namespace vm
