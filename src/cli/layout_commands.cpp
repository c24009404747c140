/*
 * Runs three commands that take no address file: postnet prints ZIP digits and their bars, imb
 * prints Intelligent Mail bars, and layout loads a layout or report file and prints one line per
 * object. Each command parses its own arguments by index and throws LayoutUsageError for bad
 * input. runLayoutCommand catches that and any std::exception, writes the message to err and
 * returns 1.
 */
#include "cli/layout_commands.h"
#include "cli/gui_application.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <sstream>

#include "layout/barcode.h"
#include "layout/barcode_objects.h"
#include "layout/graphic_control.h"
#include "layout/object_filer.h"
#include "layout/object_registry.h"
#include "xbase/codepage.h"

namespace vm::cli {
namespace {

// Not derived from std::exception, so runLayoutCommand catches it in its own clause.
struct LayoutUsageError {
    std::string message;
};

// args[0] is the command name, so parsing starts at 1. value() steps i over the option's value and
// throws when the option is last. One plain argument is the ZIP and a second is refused. A lone
// "-" counts as plain, since only longer words starting with '-' are options. Without --type, the
// 11-digit form is used.
int postnetCommand(const std::vector<std::string>& args, std::ostream& out) {
    std::optional<std::string> zip;
    std::string address;
    auto type = layout::TPostNetBarCodeType::pnbc11Digit;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw LayoutUsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--address") {
            address = value();
        } else if (a == "--type") {
            const std::string& t = value();
            if (t == "5") {
                type = layout::TPostNetBarCodeType::pnbc5Digit;
            } else if (t == "9") {
                type = layout::TPostNetBarCodeType::pnbc9Digit;
            } else if (t == "11") {
                type = layout::TPostNetBarCodeType::pnbc11Digit;
            } else {
                throw LayoutUsageError{"--type takes 5, 9 or 11"};
            }
        } else if (a.size() > 1 && a[0] == '-') {
            throw LayoutUsageError{"unknown option " + a};
        } else if (zip) {
            throw LayoutUsageError{"unexpected argument " + a};
        } else {
            zip = a;
        }
    }
    if (!zip) throw LayoutUsageError{"postnet needs a ZIP code"};
    // codeDigits gives nothing for a ZIP it cannot code, and that case is reported with the
    // accepted forms.
    const std::optional<std::string> digits = layout::postnet::codeDigits(*zip, address, type);
    if (!digits) {
        throw LayoutUsageError{"no barcode for \"" + *zip +
                               "\": a ZIP code is 5 digits, 9 digits or 5-4 digits"};
    }
    // Two lines: the digits, then the bars written as letters.
    out << *digits << "\n" << layout::postnet::barLetters(layout::postnet::bars(*digits)) << "\n";
    return 0;
}

// Every plain argument is refused; --tracking is required and --routing may stay empty.
int imbCommand(const std::vector<std::string>& args, std::ostream& out) {
    std::optional<std::string> tracking;
    std::string routing;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw LayoutUsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--tracking") {
            tracking = value();
        } else if (a == "--routing") {
            routing = value();
        } else if (a.size() > 1 && a[0] == '-') {
            throw LayoutUsageError{"unknown option " + a};
        } else {
            throw LayoutUsageError{"unexpected argument " + a};
        }
    }
    if (!tracking) throw LayoutUsageError{"imb needs --tracking"};
    const std::optional<std::string> bars = layout::imb::encode(*tracking, routing);
    if (!bars) {
        throw LayoutUsageError{
            "no barcode for tracking \"" + *tracking + "\" routing \"" + routing +
            "\": the tracking code is 20 digits with a second digit of 0 to 4, the routing "
            "code none or 5, 9 or 11 digits"};
    }
    out << *bars << "\n";
    return 0;
}

// Text from the file is read as Windows-1252, converted to UTF-8 and wrapped in double quotes.
// Quotes and backslashes get a backslash, and bytes below 0x20 become \xNN. Bytes of 0x80 and up
// pass through because the test is made on unsigned char. So a"b followed by a tab becomes
// "a\"b\x09".
std::string quoted(const std::string& fileText) {
    const std::string utf8 =
        xbase::CodePage::get(xbase::CodePage::Id::Windows1252).toUtf8(fileText);
    std::string q = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Five bytes are needed: backslash, x, two hex digits and the terminating zero.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            q += escaped;
        } else {
            q += c;
        }
    }
    return q + "\"";
}

// Floats use the stream's default six significant digits, so 0.1234567 prints 0.123457. Binary
// values show only their byte count, sets join names with commas in brackets, and lists recurse
// with spaces in parentheses, so a list of 1 and "a" prints (1 "a").
std::string describe(const layout::StreamValue& v) {
    using K = layout::StreamValue::Kind;
    switch (v.kind) {
        case K::Integer:
            return std::to_string(v.integer);
        case K::Float: {
            std::ostringstream s;
            s << v.real;
            return s.str();
        }
        case K::String:
            return quoted(v.text);
        case K::Identifier:
            return v.text;
        case K::Boolean:
            return v.boolean ? "True" : "False";
        case K::Binary:
            return "(" + std::to_string(v.text.size()) + " bytes)";
        case K::Set: {
            std::string s = "[";
            for (std::size_t i = 0; i < v.set.size(); ++i) s += (i ? "," : "") + v.set[i];
            return s + "]";
        }
        case K::List: {
            std::string s = "(";
            for (std::size_t i = 0; i < v.list.size(); ++i) {
                s += (i ? " " : "") + describe(v.list[i]);
            }
            return s + ")";
        }
        case K::Nil:
            return "nil";
    }
    // Reached only for a kind outside the enumerators.
    return {};
}

// One line: class, left, top, width, height, then every other stored property.
void printObject(const TGLabelObjectFiler& filer, const TGGraphicControl& object,
                 std::ostream& out) {
    out << object.className().toStdString() << " " << object.left() << " " << object.top() << " "
        << object.width() << " " << object.height();
    // The geometry is already printed from the object itself, so the stored Left, Top, Width and
    // Height properties are skipped. The others follow in stored order as name=value.
    for (const layout::StreamProperty& p : filer.recordOf(object).properties) {
        if (p.name == "Left" || p.name == "Top" || p.name == "Width" || p.name == "Height") {
            continue;
        }
        out << " " << p.name << "=" << describe(p.value);
    }
    out << "\n";
}

int layoutCommand(const std::vector<std::string>& args, std::ostream& out) {
    // Takes exactly one argument. The application object is made before loading and held until
    // return.
    if (args.size() < 2) throw LayoutUsageError{"layout needs a layout file"};
    if (args.size() > 2) throw LayoutUsageError{"unexpected argument " + args[2]};
    const auto app = guiApplicationIfNone();
    const QString path = QString::fromStdString(args[1]);
    if (!QFileInfo(path).isFile()) throw LayoutUsageError{"no layout file " + args[1]};
    const TGLabelObjectFiler filer(layoutObjectRegistry());
    // One empty list for a plain layout; a report replaces it with its three bands, so objects
    // print band by band in order.
    std::vector<TGLabelObjectFiler::Objects> lists(1);
    FilerOutcome outcome;
    if (path.endsWith(".R", Qt::CaseInsensitive)) {
        // A report: three bands; the settings that follow are the report form's.
        std::array<TGLabelObjectFiler::Objects, 3> bands;
        outcome = filer.loadReportFromFile(path, {}, bands, {});
        lists.clear();
        for (auto& band : bands) lists.push_back(std::move(band));
    } else {
        outcome = filer.loadFromFile(path, {}, lists[0]);
    }
    // A failed load's message becomes a usage error, so it is printed and the command returns 1.
    if (!outcome.ok) throw LayoutUsageError{outcome.message.toStdString()};
    for (const auto& list : lists) {
        for (const auto& object : list) printObject(filer, *object, out);
    }
    return 0;
}

}  // namespace

const char* const kLayoutUsage =
    "  postnet ZIP [--address TEXT] [--type 5|9|11]\n"
    "                                the POSTNET digits with check digit, then the bars\n"
    "                                (F full, H half); --type 11 (the default) adds the\n"
    "                                delivery point from --address to a 9-digit ZIP\n"
    "  imb --tracking DIGITS [--routing ZIP]\n"
    "                                the 65 Intelligent Mail bars (A ascender, D\n"
    "                                descender, F full, T tracker) for 20 tracking\n"
    "                                digits and a 5, 9 or 11-digit routing ZIP\n"
    "  layout FILE                   the objects of a layout file, one a line: class,\n"
    "                                left, top, width, height and stored properties\n";

std::optional<int> runLayoutCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    // Returns nullopt for commands other than postnet, imb and layout. out is flushed only on
    // success, and every error path returns 1.
    if (args.empty() || (args[0] != "postnet" && args[0] != "imb" && args[0] != "layout")) {
        return std::nullopt;
    }
    try {
        const int status = args[0] == "postnet" ? postnetCommand(args, out)
                           : args[0] == "imb"   ? imbCommand(args, out)
                                                : layoutCommand(args, out);
        out.flush();
        return status;
    } catch (const LayoutUsageError& e) {
        err << "velmontra-cli: " << e.message << "\n";
    } catch (const std::exception& e) {
        err << "velmontra-cli: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace vm::cli
