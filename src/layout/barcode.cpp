#include "layout/barcode.h"

#include <array>
#include <bit>
#include <cstdint>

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

std::optional<std::string> deliveryPointZip(std::string_view zipText, std::string_view address) {
    std::optional<std::string> digits = postnet::zipDigits(zipText);
    // A 5-digit ZIP with a delivery point would make an invalid 7-digit code.
    if (digits && digits->size() == 9) *digits += postnet::deliveryPointDigits(address);
    return digits;
}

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
    std::optional<std::string> digits = type == TPostNetBarCodeType::pnbc11Digit
                                            ? deliveryPointZip(zipText, address)
                                            : zipDigits(zipText);
    if (!digits) return std::nullopt;
    if (type == TPostNetBarCodeType::pnbc5Digit) digits->resize(5);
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

namespace imb {
namespace {

// The data needs 102 bits; __extension__ keeps -Wpedantic quiet about the type.
__extension__ typedef unsigned __int128 U128;

// Which character bit raises each bar's descender and which its ascender;
// characters 0..9 stand for A..J.
struct BarSource {
    unsigned char descenderChar, descenderBit, ascenderChar, ascenderBit;
};
constexpr std::array<BarSource, kBarCount> kBarSources = {
    {{7, 2, 4, 3},  {1, 10, 0, 0},  {9, 12, 2, 8}, {5, 5, 6, 11}, {8, 9, 3, 1},  {0, 1, 5, 12},
     {2, 5, 1, 8},  {4, 4, 9, 11},  {6, 3, 8, 10}, {3, 9, 7, 6},  {5, 11, 1, 4}, {8, 5, 2, 12},
     {9, 10, 0, 2}, {7, 1, 6, 7},   {3, 6, 4, 9},  {0, 3, 8, 6},  {6, 4, 2, 7},  {1, 1, 9, 9},
     {7, 10, 5, 2}, {4, 0, 3, 8},   {6, 2, 0, 4},  {8, 11, 1, 0}, {9, 8, 3, 12}, {2, 6, 7, 7},
     {5, 1, 4, 10}, {1, 12, 6, 9},  {7, 3, 8, 0},  {5, 8, 9, 7},  {4, 6, 2, 10}, {3, 4, 0, 5},
     {8, 4, 5, 7},  {7, 11, 1, 9},  {6, 0, 9, 6},  {0, 6, 4, 8},  {2, 1, 3, 2},  {5, 9, 8, 12},
     {4, 11, 6, 1}, {9, 5, 7, 4},   {3, 3, 1, 2},  {0, 7, 2, 0},  {1, 3, 4, 1},  {6, 10, 3, 5},
     {8, 7, 9, 4},  {2, 11, 5, 6},  {0, 8, 7, 12}, {4, 2, 8, 1},  {5, 10, 3, 0}, {9, 3, 0, 9},
     {6, 5, 2, 4},  {7, 8, 1, 7},   {5, 0, 4, 5},  {2, 3, 0, 10}, {6, 12, 9, 2}, {3, 11, 1, 6},
     {8, 8, 7, 9},  {5, 4, 0, 11},  {1, 5, 2, 2},  {9, 1, 4, 12}, {8, 3, 6, 6},  {7, 0, 3, 7},
     {4, 7, 7, 5},  {0, 12, 1, 11}, {2, 9, 9, 0},  {6, 8, 5, 3},  {3, 10, 8, 2}}};

// The 13-bit values with `ones` bits set, as the code tables order them: each
// value beside its bit reversal from the front, palindromes from the back.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> nOf13Table(int ones) {
    std::array<std::uint16_t, N> table{};
    std::size_t low = 0;
    std::size_t high = N;
    for (unsigned value = 0; value < 8192; ++value) {
        if (std::popcount(value) != ones) continue;
        unsigned reversed = 0;
        for (int bit = 0; bit < 13; ++bit) reversed |= ((value >> bit) & 1u) << (12 - bit);
        if (reversed < value) continue;
        if (reversed == value) {
            table[--high] = static_cast<std::uint16_t>(value);
        } else {
            table[low++] = static_cast<std::uint16_t>(value);
            table[low++] = static_cast<std::uint16_t>(reversed);
        }
    }
    return table;
}
constexpr auto kFiveOf13 = nOf13Table<1287>(5);
constexpr auto kTwoOf13 = nOf13Table<78>(2);

U128 routingValue(std::string_view routing) {
    U128 z = 0;
    for (char c : routing) z = z * 10 + static_cast<unsigned>(c - '0');
    switch (routing.size()) {
        case 0:
            return 0;
        case 5:
            return z + 1;
        case 9:
            return z + 100000 + 1;
        default:
            return z + 1000000000 + 100000 + 1;
    }
}

// CRC-11 over the 102 data bits, most significant first (the two leading
// bits of the first of the 13 bytes are never fed in).
unsigned frameCheckSequence(U128 data) {
    unsigned fcs = 0x7FF;
    for (int bit = 101; bit >= 0; --bit) {
        const unsigned in = static_cast<unsigned>(data >> bit) & 1u;
        fcs = ((fcs >> 10) ^ in) ? (fcs << 1) ^ 0xF35 : fcs << 1;
        fcs &= 0x7FF;
    }
    return fcs;
}

bool validInput(std::string_view tracking, std::string_view routing) {
    if (tracking.size() != kTrackingDigits || !allDigits(tracking) || tracking[1] > '4') {
        return false;
    }
    const std::size_t n = routing.size();
    return (n == 0 || n == 5 || n == 9 || n == 11) && allDigits(routing);
}

}  // namespace

std::optional<std::string> encode(std::string_view tracking, std::string_view routing) {
    if (!validInput(tracking, routing)) return std::nullopt;

    U128 value = routingValue(routing);
    // The second barcode-ID digit only runs 0..4.
    value = value * 10 + static_cast<unsigned>(tracking[0] - '0');
    value = value * 5 + static_cast<unsigned>(tracking[1] - '0');
    for (char c : tracking.substr(2)) value = value * 10 + static_cast<unsigned>(c - '0');
    const unsigned fcs = frameCheckSequence(value);

    std::array<unsigned, 10> codewords{};
    codewords[9] = static_cast<unsigned>(value % 636);
    value /= 636;
    for (int i = 8; i >= 1; --i) {
        codewords[static_cast<std::size_t>(i)] = static_cast<unsigned>(value % 1365);
        value /= 1365;
    }
    codewords[0] = static_cast<unsigned>(value);  // below 659 for any valid input
    // The last codeword carries orientation in its low bit, the first the FCS's top bit.
    codewords[9] *= 2;
    if (fcs & 0x400) codewords[0] += 659;

    std::array<unsigned, 10> characters{};
    for (std::size_t i = 0; i < 10; ++i) {
        const unsigned cw = codewords[i];
        characters[i] = cw < kFiveOf13.size() ? kFiveOf13[cw] : kTwoOf13[cw - kFiveOf13.size()];
        // The other ten FCS bits each invert one character.
        if (fcs & (1u << i)) characters[i] ^= 0x1FFF;
    }

    std::string bars;
    bars.reserve(kBarCount);
    for (const BarSource& s : kBarSources) {
        const bool down = (characters[s.descenderChar] >> s.descenderBit) & 1u;
        const bool up = (characters[s.ascenderChar] >> s.ascenderBit) & 1u;
        bars.push_back(up ? (down ? 'F' : 'A') : (down ? 'D' : 'T'));
    }
    return bars;
}

std::size_t serialDigits(std::size_t mailerIdDigits) {
    if (mailerIdDigits == 6) return 9;
    if (mailerIdDigits == 9) return 6;
    return 0;
}

TrackingProblem checkTracking(std::string_view barcodeId, std::string_view serviceType,
                              std::string_view mailerId, std::string_view serial) {
    if (barcodeId.size() != 2 || !allDigits(barcodeId) || barcodeId[1] > '4') {
        return TrackingProblem::BarcodeId;
    }
    if (serviceType.size() != 3 || !allDigits(serviceType)) return TrackingProblem::ServiceType;
    const std::size_t width = serialDigits(mailerId.size());
    if (width == 0 || !allDigits(mailerId)) return TrackingProblem::MailerId;
    if (serial.empty() || serial.size() > width || !allDigits(serial)) {
        return TrackingProblem::Serial;
    }
    return TrackingProblem::None;
}

std::optional<std::string> trackingCode(std::string_view barcodeId, std::string_view serviceType,
                                        std::string_view mailerId, std::string_view serial) {
    if (checkTracking(barcodeId, serviceType, mailerId, serial) != TrackingProblem::None) {
        return std::nullopt;
    }
    std::string code;
    code.reserve(kTrackingDigits);
    code.append(barcodeId).append(serviceType).append(mailerId);
    code.append(serialDigits(mailerId.size()) - serial.size(), '0').append(serial);
    return code;
}

std::optional<std::string> routingCode(std::string_view zipText, std::string_view address) {
    if (trimBlanks(zipText).empty()) return std::string();
    return deliveryPointZip(zipText, address);
}

std::vector<BarRect> barRects(std::string_view bars, double x0, double y0) {
    const double middle = y0 + kFullBarHeight / 2;
    const double trackerTop = middle - kTrackerHeight / 2;
    const double trackerBottom = middle + kTrackerHeight / 2;
    std::vector<BarRect> rects;
    rects.reserve(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = x0 + static_cast<double>(i) * kBarPitch;
        const bool up = bars[i] == 'A' || bars[i] == 'F';
        const bool down = bars[i] == 'D' || bars[i] == 'F';
        const double top = up ? trackerBottom - kAscenderHeight : trackerTop;
        const double bottom = down ? trackerTop + kAscenderHeight : trackerBottom;
        rects.push_back({x, top, x + kBarWidth, bottom});
    }
    return rects;
}

double codeWidth() {
    return (kBarCount - 1) * kBarPitch + kBarWidth;
}

}  // namespace imb
}  // namespace vm::layout
