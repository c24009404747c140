#include "layout/barcode.h"

#include <array>

namespace vm::layout {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool allDigits(std::string_view s) {
    for (char c : s) {
        if (!isDigit(c)) return false;
    }
    return true;
}

// Military addresses get the fixed delivery point; "APOLLO" is not one.
bool hasMilitaryWord(const std::string& upperAddress) {
    for (std::string_view word : {"APO", "FPO"}) {
        for (std::size_t at = upperAddress.find(word); at != std::string::npos;
             at = upperAddress.find(word, at + 1)) {
            const std::size_t end = at + word.size();
            const bool startsWord = at == 0 || !isLetterOrDigit(upperAddress[at - 1]);
            const bool endsWord = end == upperAddress.size() || !isLetterOrDigit(upperAddress[end]);
            if (startsWord && endsWord) return true;
        }
    }
    return false;
}

// USPS digit patterns, 1 = full bar.
constexpr std::array<const char*, 10> kDigitBars = {"11000", "00011", "00101", "00110", "01001",
                                                    "01010", "01100", "10001", "10010", "10100"};

}  // namespace

namespace postnet {

std::optional<std::string> zipDigits(std::string_view zipText) {
    const std::string_view zip = trimBlanks(zipText);
    if ((zip.size() == 5 || zip.size() == 9) && allDigits(zip)) return std::string(zip);
    if (zip.size() == 10 && zip[5] == '-' && allDigits(zip.substr(0, 5)) &&
        allDigits(zip.substr(6))) {
        return std::string(zip.substr(0, 5)) + std::string(zip.substr(6));
    }
    return std::nullopt;
}

std::string deliveryPointDigits(std::string_view address) {
    std::string text(address);
    for (char& c : text) c = upper(c);
    if (hasMilitaryWord(text)) return "99";

    char tens = ' ';
    char units = ' ';
    bool unitsFound = false;
    bool tensFound = false;
    bool afterFraction = false;
    bool inOrdinal = false;
    for (std::size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (isDigit(c)) {
            if (afterFraction || inOrdinal || (unitsFound && tensFound)) continue;
            if (!unitsFound) {
                units = c;
                unitsFound = true;
            } else {
                tens = c;
                tensFound = true;
            }
        } else if (c == ' ') {
            if (unitsFound) break;
            afterFraction = false;
            inOrdinal = false;
        } else if (c == '/' && unitsFound) {
            // What was found is the denominator of a fraction such as 1/2.
            tens = units = ' ';
            unitsFound = tensFound = false;
            afterFraction = true;
        } else if (unitsFound && !tensFound) {
            tens = '0';
        } else {
            const std::string_view window = std::string_view(text).substr(i, 2);
            if (window == "ST" || window == "ND" || window == "RD" || window == "TH") {
                inOrdinal = true;
            }
        }
    }
    if (units == ' ' && tens == ' ') return "99";
    if (tens == ' ') tens = '0';
    return std::string{tens, units};
}

char checkDigit(std::string_view digits) {
    int sum = 0;
    for (char c : digits) {
        if (isDigit(c)) sum += c - '0';
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<std::string> codeDigits(std::string_view zipText, std::string_view address,
                                      TPostNetBarCodeType type) {
    std::optional<std::string> digits = zipDigits(zipText);
    if (!digits) return std::nullopt;
    switch (type) {
        case TPostNetBarCodeType::pnbc5Digit:
            digits->resize(5);
            break;
        case TPostNetBarCodeType::pnbc9Digit:
            break;
        case TPostNetBarCodeType::pnbc11Digit:
            // A 5-digit ZIP with a delivery point would make an invalid 7-digit code.
            if (digits->size() == 9) *digits += deliveryPointDigits(address);
            break;
    }
    digits->push_back(checkDigit(*digits));
    return digits;
}

std::vector<Bar> bars(std::string_view digitsWithCheck) {
    std::vector<Bar> result;
    result.reserve(digitsWithCheck.size() * 5 + 2);
    result.push_back(Bar::Full);
    for (char c : digitsWithCheck) {
        if (!isDigit(c)) continue;
        for (const char* b = kDigitBars[static_cast<std::size_t>(c - '0')]; *b; ++b) {
            result.push_back(*b == '1' ? Bar::Full : Bar::Half);
        }
    }
    result.push_back(Bar::Full);
    return result;
}

std::string barLetters(const std::vector<Bar>& bars) {
    std::string letters;
    letters.reserve(bars.size());
    for (Bar b : bars) letters.push_back(b == Bar::Full ? 'F' : 'H');
    return letters;
}

std::vector<BarRect> barRects(const std::vector<Bar>& bars, double x0, double y0) {
    std::vector<BarRect> rects;
    rects.reserve(bars.size());
    const double bottom = y0 + kFullBarHeight;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = x0 + static_cast<double>(i) * kBarPitch;
        const double top = bars[i] == Bar::Full ? y0 : bottom - kHalfBarHeight;
        rects.push_back({x, top, x + kBarWidth, bottom});
    }
    return rects;
}

double codeWidth(std::size_t barCount) {
    if (barCount == 0) return 0;
    return static_cast<double>(barCount - 1) * kBarPitch + kBarWidth;
}

}  // namespace postnet

namespace fim {

std::string pattern(TFIMBarCodeType type) {
    switch (type) {
        case TFIMBarCodeType::fimTypeA:
            return "10100000100000101";
        case TFIMBarCodeType::fimTypeB:
            return "10001010001010001";
        case TFIMBarCodeType::fimTypeC:
            return "10100010001000101";
        case TFIMBarCodeType::fimTypeD:
            return "10101000100010101";
    }
    return std::string(kPositions, '0');
}

std::vector<int> barPositions(TFIMBarCodeType type) {
    std::vector<int> positions;
    const std::string p = pattern(type);
    for (int k = 1; k <= kPositions; ++k) {
        if (p[static_cast<std::size_t>(k - 1)] == '1') positions.push_back(k);
    }
    return positions;
}

std::vector<BarRect> barRects(TFIMBarCodeType type, double x0, double y0) {
    std::vector<BarRect> rects;
    for (int k : barPositions(type)) {
        rects.push_back({x0 + (k - 1) * kUnit, y0, x0 + k * kUnit, y0 + kBarHeight});
    }
    return rects;
}

std::optional<TFIMBarCodeType> typeFromLetter(char letter) {
    switch (upper(letter)) {
        case 'A':
            return TFIMBarCodeType::fimTypeA;
        case 'B':
            return TFIMBarCodeType::fimTypeB;
        case 'C':
            return TFIMBarCodeType::fimTypeC;
        case 'D':
            return TFIMBarCodeType::fimTypeD;
        default:
            return std::nullopt;
    }
}

}  // namespace fim
}  // namespace vm::layout
