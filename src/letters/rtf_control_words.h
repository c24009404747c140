#pragma once

#include <optional>
#include <string_view>

namespace vm {

// The control words the reader acts on. Words not listed here change
// nothing; their groups are read as text unless they are destinations
// that are skipped (isSkippedDestination) or marked \*.
enum class RtfWord {
    Unknown,
    // Document: character set, default font, \uc and \u.
    Ansi,
    AnsiCodePage,
    Mac,
    Pc,
    Pca,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    // Page, for the document and for its first section.
    PaperWidth,
    PaperHeight,
    MarginLeft,
    MarginRight,
    MarginTop,
    MarginBottom,
    SectionPaperWidth,
    SectionPaperHeight,
    SectionMarginLeft,
    SectionMarginRight,
    SectionMarginTop,
    SectionMarginBottom,
    // Structure.
    Par,
    Page,
    Line,
    Tab,
    Cell,
    // Destinations read in their own way.
    FontTable,
    ColorTable,
    Picture,
    Object,
    Result,
    ShapePicture,
    // Font and colour tables.
    Font,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // Characters.
    Plain,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Superscript,
    Subscript,
    NoSuperSub,
    Hidden,
    ColorForeground,
    ColorBackground,
    // Paragraphs.
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    PageBreakBefore,
    TabPosition,
    TabRight,
    TabCenter,
    TabDecimal,
    TabBar,
    // Pictures.
    PngBlip,
    JpegBlip,
    PictureWidth,
    PictureHeight,
    PictureWidthGoal,
    PictureHeightGoal,
    PictureScaleX,
    PictureScaleY,
};

RtfWord rtfWord(std::string_view name);

// The character a word such as \emdash or \rquote stands for.
std::optional<char32_t> rtfSpecialCharacter(std::string_view name);

// Destinations whose content is not part of the letter's text: document
// information, style sheet, headers and footers, field instructions,
// pictures for older readers and the like.
bool isSkippedDestination(std::string_view name);

}  // namespace vm
