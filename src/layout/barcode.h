#pragma once
// POSTNET, FIM and Intelligent Mail barcodes as data: digits, bar patterns
// and bar rectangles in inches. No drawing here; the layout objects hand the rectangles to the
// print job or the screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm::layout {

enum class TPostNetBarCodeType { pnbc5Digit, pnbc9Digit, pnbc11Digit };
enum class TFIMBarCodeType { fimTypeA, fimTypeB, fimTypeC, fimTypeD };

enum class Bar { Full, Half };

// A filled rectangle in inches, left/top inclusive, right/bottom exclusive.
struct BarRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The ZIP's digits with the delivery point added to a 9-digit ZIP: 5, 9 or
// 11 digits, the routing both codes print; nothing when the ZIP text is no
// valid ZIP (see postnet::zipDigits). A 5-digit ZIP never takes a delivery
// point.
std::optional<std::string> deliveryPointZip(std::string_view zipText, std::string_view address);

namespace postnet {

inline constexpr double kBarWidth = 0.015;
inline constexpr double kBarPitch = 0.046;
inline constexpr double kFullBarHeight = 0.125;
inline constexpr double kHalfBarHeight = 0.055;

// The ZIP's digits when the text, blanks trimmed, is 5 digits, 9 digits or
// 5 digits, a hyphen and 4 digits; nothing otherwise.
std::optional<std::string> zipDigits(std::string_view zipText);

// The two delivery-point digits from a street address: the last two digits of
// the last number that is not part of a fraction or an ordinal; "99" for an
// APO/FPO address or one without such a number.
std::string deliveryPointDigits(std::string_view address);

// The digit that brings the digit sum to a multiple of ten.
char checkDigit(std::string_view digits);

// The code's digits including the check digit, or nothing when the ZIP gives
// no valid code. Only 5, 9 or 11 data digits are ever produced: the delivery
// point is added only to a 9-digit ZIP.
std::optional<std::string> codeDigits(std::string_view zipText, std::string_view address,
                                      TPostNetBarCodeType type);

// The bars of a code (digits with check digit): frame bar, five per digit, frame bar.
std::vector<Bar> bars(std::string_view digitsWithCheck);

// "F" for a full bar, "H" for a half bar.
std::string barLetters(const std::vector<Bar>& bars);

// The bars as rectangles with the top left of the code at (x0, y0) inches;
// half bars sit on the same baseline as full bars.
std::vector<BarRect> barRects(const std::vector<Bar>& bars, double x0, double y0);

// Width and height of a code of `barCount` bars, in inches.
double codeWidth(std::size_t barCount);

}  // namespace postnet

namespace fim {

inline constexpr double kUnit = 1.0 / 32.0;
inline constexpr int kPositions = 17;
inline constexpr double kBarHeight = 0.5625;
inline constexpr double kObjectSide = 0.625;

// The positions 1..17 that carry a bar.
std::vector<int> barPositions(TFIMBarCodeType type);

// The 17 positions as '1' (bar) and '0' (blank).
std::string pattern(TFIMBarCodeType type);

std::vector<BarRect> barRects(TFIMBarCodeType type, double x0, double y0);

// "A".."D" for a type; nothing for another letter.
std::optional<TFIMBarCodeType> typeFromLetter(char letter);

}  // namespace fim

// The USPS Intelligent Mail barcode: 65 bars of four states.
namespace imb {

inline constexpr int kBarCount = 65;
inline constexpr std::size_t kTrackingDigits = 20;

// Print dimensions in inches: the middle of each range USPS-B-3200 allows.
// Every bar is centred on the tracker's middle, so an ascender or descender
// bar reaches half of the full bar's height past it.
inline constexpr double kBarWidth = 0.020;       // 0.015 to 0.025
inline constexpr double kBarPitch = 1.0 / 22.0;  // 20 to 24 bars an inch
inline constexpr double kFullBarHeight = 0.145;  // 0.125 to 0.165
inline constexpr double kAscenderHeight =
    0.0965;  // tracker with ascender (or descender): 0.082 to 0.111
inline constexpr double kTrackerHeight = 0.048;  // 0.039 to 0.057

// The bars, left to right, as "A" (ascender), "D" (descender), "F" (full) and
// "T" (tracker). `tracking` is 20 digits whose second is 0 to 4; `routing` is
// empty or 5, 9 or 11 digits. Nothing for any other input.
std::optional<std::string> encode(std::string_view tracking, std::string_view routing);

// The field of the tracking code that keeps it from being made.
enum class TrackingProblem { None, BarcodeId, ServiceType, MailerId, Serial };

// Serial number digits that go with a mailer ID of `mailerIdDigits` digits:
// the two always make 15 (9 with a 6-digit ID, 6 with a 9-digit one); 0 for
// a mailer ID of another length.
std::size_t serialDigits(std::size_t mailerIdDigits);

// What is wrong with the tracking fields: the barcode ID must be 2 digits
// with the second 0 to 4, the service type 3 digits, the mailer ID 6 or 9,
// and the serial number digits that fit its width once zero-padded.
TrackingProblem checkTracking(std::string_view barcodeId, std::string_view serviceType,
                              std::string_view mailerId, std::string_view serial);

// The 20 tracking digits of the fields, the serial number zero-padded;
// nothing when checkTracking finds a problem.
std::optional<std::string> trackingCode(std::string_view barcodeId, std::string_view serviceType,
                                        std::string_view mailerId, std::string_view serial);

// The routing code of an address: none for an empty ZIP, else its
// delivery-point ZIP; nothing when the ZIP is not a valid one.
std::optional<std::string> routingCode(std::string_view zipText, std::string_view address);

// The bars (letters as encode gives them) as rectangles, the top of a full
// bar at y0 and the first bar's left edge at x0.
std::vector<BarRect> barRects(std::string_view bars, double x0, double y0);

// Width of the 65 bars in inches.
double codeWidth();

}  // namespace imb

}  // namespace vm::layout
