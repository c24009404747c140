#pragma once
// Layout stream bytes written as text, shared by the stream and filer tests.

#include <string>
#include <string_view>

namespace vm::layout {

// Bytes from a fixture text of hexadecimal bytes and "quoted" characters.
inline std::string bytesFrom(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ' || c == '\n') {
            ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            bytes.append(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            bytes.push_back(
                static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return bytes;
}

// A fixed-text object at (10, 20), 142 x 33, caption "Text", default font.
inline const char* const kFixedTextLayout = R"(
    01
    "TPF0" 08 "TGPLabel" 08 "Greeting"
    04 "Left" 02 0A
    03 "Top" 02 14
    05 "Width" 03 8E 00
    06 "Height" 02 21
    06 "Locked" 08
    0C "Unselectable" 08
    07 "Caption" 06 04 "Text"
    0A "Font.Color" 02 00
    0B "Font.Height" 02 F3
    09 "Font.Name" 06 05 "Arial"
    0A "Font.Style" 0B 00
    0B "Transparent" 09
    09 "BackColor" 04 FF FF FF 00
    00 00
    00)";

}  // namespace vm::layout
