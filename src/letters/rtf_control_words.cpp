/*
 * Maps RTF control-word names to what the reader does with them, using three tables: control words
 * to RtfWord values, special-character words to code points, and destination names whose groups
 * are skipped. Each table is kept sorted by name, and the static_asserts check this at compile
 * time, so the lower_bound and binary_search lookups stay correct. An entry placed out of order
 * stops the build. Several names share one value: every underline style maps to Underline; row,
 * sect and nestrow map to Par; cb, chcbpat and highlight map to ColorBackground.
 */
#include "rtf_control_words.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vm {
namespace {

using W = RtfWord;

// Sorted by name for a binary search.
constexpr std::pair<std::string_view, RtfWord> kWords[] = {
    {"ansi", W::Ansi},
    {"ansicpg", W::AnsiCodePage},
    {"b", W::Bold},
    {"blue", W::Blue},
    {"cb", W::ColorBackground},
    {"cell", W::Cell},
    {"cf", W::ColorForeground},
    {"chcbpat", W::ColorBackground},
    {"colortbl", W::ColorTable},
    {"cpg", W::FontCodePage},
    {"deff", W::DefaultFont},
    {"f", W::Font},
    {"fcharset", W::FontCharset},
    {"fi", W::FirstIndent},
    {"fonttbl", W::FontTable},
    {"fs", W::FontSize},
    {"green", W::Green},
    {"highlight", W::ColorBackground},
    {"i", W::Italic},
    {"jpegblip", W::JpegBlip},
    {"li", W::LeftIndent},
    {"lin", W::LeftIndent},
    {"line", W::Line},
    {"mac", W::Mac},
    {"margb", W::MarginBottom},
    {"margbsxn", W::SectionMarginBottom},
    {"margl", W::MarginLeft},
    {"marglsxn", W::SectionMarginLeft},
    {"margr", W::MarginRight},
    {"margrsxn", W::SectionMarginRight},
    {"margt", W::MarginTop},
    {"margtsxn", W::SectionMarginTop},
    {"nestcell", W::Cell},
    {"nestrow", W::Par},
    {"nosupersub", W::NoSuperSub},
    {"object", W::Object},
    {"page", W::Page},
    {"pagebb", W::PageBreakBefore},
    {"paperh", W::PaperHeight},
    {"paperw", W::PaperWidth},
    {"par", W::Par},
    {"pard", W::Pard},
    {"pc", W::Pc},
    {"pca", W::Pca},
    {"pghsxn", W::SectionPaperHeight},
    {"pgwsxn", W::SectionPaperWidth},
    {"pich", W::PictureHeight},
    {"pichgoal", W::PictureHeightGoal},
    {"picscalex", W::PictureScaleX},
    {"picscaley", W::PictureScaleY},
    {"pict", W::Picture},
    {"picw", W::PictureWidth},
    {"picwgoal", W::PictureWidthGoal},
    {"plain", W::Plain},
    {"pngblip", W::PngBlip},
    {"qc", W::AlignCenter},
    {"qd", W::AlignJustify},
    {"qj", W::AlignJustify},
    {"ql", W::AlignLeft},
    {"qr", W::AlignRight},
    {"red", W::Red},
    {"result", W::Result},
    {"ri", W::RightIndent},
    {"rin", W::RightIndent},
    {"row", W::Par},
    {"sa", W::SpaceAfter},
    {"sb", W::SpaceBefore},
    {"sect", W::Par},
    {"shp", W::Object},
    {"shppict", W::ShapePicture},
    {"shprslt", W::Result},
    {"sl", W::LineSpacing},
    {"slmult", W::LineMultiple},
    {"strike", W::Strike},
    {"striked", W::Strike},
    {"sub", W::Subscript},
    {"super", W::Superscript},
    {"tab", W::Tab},
    {"tb", W::TabBar},
    {"tqc", W::TabCenter},
    {"tqdec", W::TabDecimal},
    {"tqr", W::TabRight},
    {"tx", W::TabPosition},
    {"u", W::Unicode},
    {"uc", W::UnicodeSkip},
    {"ul", W::Underline},
    {"uld", W::Underline},
    {"uldash", W::Underline},
    {"uldashd", W::Underline},
    {"uldashdd", W::Underline},
    {"uldb", W::Underline},
    {"ulhwave", W::Underline},
    {"ulldash", W::Underline},
    {"ulnone", W::UnderlineNone},
    {"ulth", W::Underline},
    {"ulthd", W::Underline},
    {"ulthdash", W::Underline},
    {"ulthdashd", W::Underline},
    {"ulthdashdd", W::Underline},
    {"ulthldash", W::Underline},
    {"ululdbwave", W::Underline},
    {"ulw", W::Underline},
    {"ulwave", W::Underline},
    {"v", W::Hidden},
};

// Looked up with findByName, so it must stay sorted by name; the static_assert below checks this.
constexpr std::pair<std::string_view, char32_t> kSpecialCharacters[] = {
    {"bullet", 0x2022},  {"emdash", 0x2014},    {"emspace", 0x2003}, {"endash", 0x2013},
    {"enspace", 0x2002}, {"ldblquote", 0x201C}, {"lquote", 0x2018},  {"ltrmark", 0x200E},
    {"qmspace", 0x2005}, {"rdblquote", 0x201D}, {"rquote", 0x2019},  {"rtlmark", 0x200F},
    {"zwbo", 0x200B},    {"zwj", 0x200D},       {"zwnj", 0x200C},
};

// Sorted by std::string_view's operator<, a case-sensitive byte order, so "mmathPr" sits after
// "manager" by its second byte. A misplaced entry fails the static_assert below.
constexpr std::string_view kSkippedDestinations[] = {
    "aftncn",
    "aftnsep",
    "aftnsepc",
    "annotation",
    "atnauthor",
    "atndate",
    "atnicn",
    "atnid",
    "atnparent",
    "atnref",
    "atntime",
    "atrfend",
    "atrfstart",
    "author",
    "background",
    "bkmkend",
    "bkmkstart",
    "buptim",
    "category",
    "colorschememapping",
    "comment",
    "company",
    "creatim",
    "datafield",
    "datastore",
    "do",
    "docvar",
    "falt",
    "fchars",
    "fldinst",
    "footer",
    "footerf",
    "footerl",
    "footerr",
    "footnote",
    "formfield",
    "ftncn",
    "ftnsep",
    "ftnsepc",
    "generator",
    "header",
    "headerf",
    "headerl",
    "headerr",
    "info",
    "keywords",
    "latentstyles",
    "lchars",
    "listoverridetable",
    "listpicture",
    "listtable",
    "manager",
    "mmathPr",
    "nonshppict",
    "objdata",
    "operator",
    "panose",
    "pgdsctbl",
    "pn",
    "pnseclvl",
    "printim",
    "private",
    "revtbl",
    "revtim",
    "rsidtbl",
    "rxe",
    "shpinst",
    "shptxt",
    "sn",
    "sp",
    "stylesheet",
    "subject",
    "sv",
    "tc",
    "template",
    "themedata",
    "title",
    "txe",
    "upr",
    "userprops",
    "xe",
    "xmlnstbl",
};

// Compares only the names, so two entries with the same name would still pass. constexpr use of
// std::is_sorted needs C++20.
template <typename Table>
constexpr bool sortedByName(const Table& table) {
    return std::is_sorted(std::begin(table), std::end(table),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
}
static_assert(sortedByName(kWords));
static_assert(sortedByName(kSpecialCharacters));
// These entries are bare names, so the standard operator< on string_view is used and no name
// comparator is needed.
static_assert(std::is_sorted(std::begin(kSkippedDestinations), std::end(kSkippedDestinations)));

// lower_bound gives the first entry whose name is not less than `name`, and the equality test
// rejects a near miss. Example: "ulx" sorts after "ulwave" and before "v", so it lands on "v",
// fails the test and yields end.
template <typename Table>
auto findByName(const Table& table, std::string_view name) {
    const auto it =
        std::lower_bound(std::begin(table), std::end(table), name,
                         [](const auto& entry, std::string_view n) { return entry.first < n; });
    // end() means no entry matched, which is how both lookups below recognise a miss.
    return it != std::end(table) && it->first == name ? it : std::end(table);
}

}  // namespace

// A case-sensitive exact match; any name not in kWords, including an empty one, gives Unknown.
RtfWord rtfWord(std::string_view name) {
    const auto it = findByName(kWords, name);
    return it != std::end(kWords) ? it->second : RtfWord::Unknown;
}

// nullopt for any name that is not one of the special characters, so the caller can try other
// meanings of the word.
std::optional<char32_t> rtfSpecialCharacter(std::string_view name) {
    const auto it = findByName(kSpecialCharacters, name);
    if (it == std::end(kSpecialCharacters)) return std::nullopt;
    return it->second;
}

// An exact, case-sensitive match against the sorted list.
bool isSkippedDestination(std::string_view name) {
    return std::binary_search(std::begin(kSkippedDestinations), std::end(kSkippedDestinations),
                              name);
}

}  // namespace vm
