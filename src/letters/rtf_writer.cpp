/*
 * Writes a QTextDocument as RTF in two passes: write() first puts every paragraph into body_, and
 * while runs are written runFormat, fontIndex and colorIndex gather each font name and colour into
 * fonts_ and colors_. Only then does header() build the font table, colour table and page settings
 * from them, and the header goes in front of the body. header() opens the outermost group and
 * write() closes it at the end of the body. Each paragraph begins with \pard\plain and each new
 * run format with \plain, so formatting is written afresh rather than as changes, and every length
 * is clamped to the reader's bounds.
 */
#include "rtf_writer.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <algorithm>
#include <cmath>
#include <optional>

#include "rtf_output.h"
#include "rtf_picture_writer.h"

namespace vm {
namespace {

// The bounds the reader holds lengths to, so that what it reads back is
// what was written.
constexpr int kMaxLength = 31680;
// Tab stops beyond this count are not written.
constexpr int kMaxTabStops = 64;

// Converts document units to twips, then holds the result to [low, high].
int twips(double units, int low, int high) {
    return std::clamp(twipsFromDocumentUnits(units), low, high);
}

// A count such as half points, rounded and held to [low, high].
int rounded(double value, int low, int high) {
    // NaN and infinity give the lower bound; clamping before lround keeps the result inside int,
    // so a 10.5 point size doubled gives 21.
    if (!std::isfinite(value)) return low;
    return static_cast<int>(std::lround(std::clamp(value, double(low), double(high))));
}

// A run's character formatting as written: indexes into the written
// font and colour tables (colour 0 is automatic).
struct RunFormat {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int foreground = 0;
    int background = 0;

    // The comparison lets writeParagraph write format words only when a run differs from the one
    // before.
    bool operator==(const RunFormat&) const = default;
};

class RtfWriter {
public:
    RtfWriter(const QTextDocument& document, const LetterPage& page);
    std::string write();

private:
    void writeParagraph(const QTextBlock& block, bool pageBreakBefore);
    void writeParagraphFormat(const QTextBlockFormat& format, bool pageBreakBefore);
    void writeLineHeight(const QTextBlockFormat& format);
    void writeTabs(const QTextBlockFormat& format);
    void writeRunFormat(const RunFormat& run);
    void writePicture(const QTextImageFormat& format);
    std::string header();

    RunFormat runFormat(const QTextCharFormat& format);
    int fontIndex(const QTextCharFormat& format);
    int colorIndex(const QBrush& brush);

    const QTextDocument& document_;
    LetterPage page_;
    QString defaultFamily_;
    double defaultPointSize_ = 12;
    // A family's position in this list is its \f number; the default family sits at 0 to match
    // \deff0 in the header.
    QStringList fonts_;   // the font table, the default font first
    // A colour's \cf or \highlight number is its position here plus one, since the table begins
    // with an empty automatic entry.
    QList<QRgb> colors_;  // the colour table after its automatic entry
    RtfOutput body_;
};

RtfWriter::RtfWriter(const QTextDocument& document, const LetterPage& page)
    : document_(document), page_(page) {
    const QFont font = document.defaultFont();
    // The first listed family is used, else family(); an empty name falls back to Arial.
    defaultFamily_ = rtfFontName(font.families().value(0, font.family()));
    if (defaultFamily_.isEmpty()) defaultFamily_ = QStringLiteral("Arial");
    if (font.pointSizeF() > 0) defaultPointSize_ = font.pointSizeF();
    fonts_.append(defaultFamily_);
}

std::string RtfWriter::write() {
    // A block's PageBreak_AlwaysAfter is carried to the next paragraph and written there as
    // \pagebb.
    bool breakBefore = false;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        writeParagraph(block, breakBefore);
        breakBefore =
            block.blockFormat().pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysAfter);
    }
    // Closes the group header() opens with its first openGroup.
    body_.closeGroup();
    body_.lineEnd();
    // The header is built last because the font and colour tables are only complete once every run
    // has been written.
    return header() + body_.take();
}

void RtfWriter::writeParagraph(const QTextBlock& block, bool pageBreakBefore) {
    writeParagraphFormat(block.blockFormat(), pageBreakBefore);
    std::optional<RunFormat> current;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // One image fragment can hold several replacement characters in the same format, and each
        // of them writes its own picture.
        if (format.isImageFormat()) {
            for (QChar c : fragment.text()) {
                if (c == QChar::ObjectReplacementCharacter) writePicture(format.toImageFormat());
            }
            continue;
        }
        // Fragments with nothing to write are skipped before their format is looked up, so they
        // add no font or colour to the tables.
        if (!hasWrittenText(fragment.text())) continue;
        const RunFormat run = runFormat(format);
        // current starts empty, so the first run always writes its format; later runs reset with
        // \plain first, so after a bold run a plain one writes \plain\f0\fs24 and no \b.
        if (run != current) {
            if (current) body_.word("plain");
            writeRunFormat(run);
            current = run;
        }
        body_.text(fragment.text());
    }
    // An empty paragraph keeps the formatting of its mark, which sets its height.
    if (block.length() <= 1) writeRunFormat(runFormat(block.charFormat()));
    body_.word("par");
    body_.lineEnd();
}

void RtfWriter::writeParagraphFormat(const QTextBlockFormat& format, bool pageBreakBefore) {
    body_.word("pard");
    body_.word("plain");
    // Justify is tested first, then centre, then right; left, leading and absolute alignment write
    // nothing and keep the default.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify) {
        body_.word("qj");
    } else if (horizontal & Qt::AlignHCenter) {
        body_.word("qc");
    } else if (horizontal & Qt::AlignRight) {
        body_.word("qr");
    }
    // Indent levels turn into width: margin 10, indent 2 and indentWidth 40 give a left indent of
    // 90 units.
    const double left = format.leftMargin() + format.indent() * document_.indentWidth();
    const std::pair<const char*, int> lengths[] = {
        {"li", twips(left, -kMaxLength, kMaxLength)},
        {"ri", twips(format.rightMargin(), -kMaxLength, kMaxLength)},
        {"fi", twips(format.textIndent(), -kMaxLength, kMaxLength)},
        {"sb", twips(format.topMargin(), 0, kMaxLength)},
        {"sa", twips(format.bottomMargin(), 0, kMaxLength)},
    };
    for (const auto& [name, value] : lengths) {
        // Zero lengths are left out, since \pard has already reset them.
        if (value != 0) body_.word(name, value);
    }
    writeLineHeight(format);
    if (pageBreakBefore || format.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore)) {
        body_.word("pagebb");
    }
    writeTabs(format);
}

void RtfWriter::writeLineHeight(const QTextBlockFormat& format) {
    const double height = format.lineHeight();
    // The negated test also turns away NaN.
    if (!(height > 0)) return;
    switch (format.lineHeightType()) {
        // The percentage times 2.4 gives \sl in 240ths of a line: 100 writes 240, 150 writes 360.
        case QTextBlockFormat::ProportionalHeight:  // \sl240\slmult1 is one line
            body_.word("sl", rounded(height * 2.4, 1, kMaxLength));
            body_.word("slmult", 1);
            return;
        case QTextBlockFormat::FixedHeight:
            // A negative \sl asks for exactly this height; the positive one below asks for at
            // least this much.
            body_.word("sl", -twips(height, 1, kMaxLength));
            body_.word("slmult", 0);
            return;
        case QTextBlockFormat::MinimumHeight:
            body_.word("sl", twips(height, 1, kMaxLength));
            body_.word("slmult", 0);
            return;
        default:
            return;  // RTF has no spacing between lines alone
    }
}

void RtfWriter::writeTabs(const QTextBlockFormat& format) {
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    // Only the first kMaxTabStops stops are written.
    for (qsizetype i = 0; i < std::min<qsizetype>(tabs.size(), kMaxTabStops); ++i) {
        switch (tabs[i].type) {
            case QTextOption::RightTab:
                body_.word("tqr");
                break;
            case QTextOption::CenterTab:
                body_.word("tqc");
                break;
            case QTextOption::DelimiterTab:
                body_.word("tqdec");
                break;
            // A left tab is the default kind and needs no word.
            case QTextOption::LeftTab:
                break;
        }
        // The kind word comes first because it applies to the \tx that follows it.
        body_.word("tx", twips(tabs[i].position, 0, kMaxLength));
    }
}

void RtfWriter::writeRunFormat(const RunFormat& run) {
    // Font and size are always written; the flags only when set, since \pard\plain or \plain has
    // just cleared them.
    body_.word("f", run.font);
    body_.word("fs", run.halfPoints);
    if (run.bold) body_.word("b");
    if (run.italic) body_.word("i");
    if (run.underline) body_.word("ul");
    if (run.strike) body_.word("strike");
    if (run.vertical == QTextCharFormat::AlignSuperScript) body_.word("super");
    if (run.vertical == QTextCharFormat::AlignSubScript) body_.word("sub");
    if (run.foreground != 0) body_.word("cf", run.foreground);
    if (run.background != 0) body_.word("highlight", run.background);
}

void RtfWriter::writePicture(const QTextImageFormat& format) {
    const std::optional<EncodedPicture> picture = encodedPicture(document_, format);
    if (!picture) return;
    body_.openGroup();
    body_.word("pict");
    body_.word(picture->png ? "pngblip" : "jpegblip");
    body_.word("picw", picture->pixels.width());
    body_.word("pich", picture->pixels.height());
    // Goal sizes are held to at least 1 twip and at most twice kMaxLength.
    body_.word("picwgoal", twips(picture->size.width(), 1, 2 * kMaxLength));
    body_.word("pichgoal", twips(picture->size.height(), 1, 2 * kMaxLength));
    body_.lineEnd();
    // The picture's bytes follow as hex on a line of their own.
    body_.hex(picture->data.constData(), picture->data.size());
    body_.closeGroup();
}

std::string RtfWriter::header() {
    RtfOutput out;
    // This group is left open here; write() closes it after the body.
    out.openGroup();
    out.word("rtf", 1);
    out.word("ansi");
    out.word("ansicpg", 1252);
    out.word("deff", 0);
    out.word("uc", 1);
    out.lineEnd();
    out.openGroup();
    out.word("fonttbl");
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out.openGroup();
        out.word("f", int(i));
        out.word("fnil");
        out.word("fcharset", 0);
        out.text(fonts_[i]);
        out.text(u";");
        out.closeGroup();
    }
    out.closeGroup();
    out.lineEnd();
    out.openGroup();
    out.word("colortbl");
    // The empty first entry is the automatic colour, index 0.
    out.text(u";");
    for (QRgb rgb : colors_) {
        out.word("red", qRed(rgb));
        out.word("green", qGreen(rgb));
        out.word("blue", qBlue(rgb));
        out.text(u";");
    }
    out.closeGroup();
    out.lineEnd();
    out.word("paperw", page_.paperWidth);
    out.word("paperh", page_.paperHeight);
    out.word("margl", page_.marginLeft);
    out.word("margr", page_.marginRight);
    out.word("margt", page_.marginTop);
    out.word("margb", page_.marginBottom);
    out.lineEnd();
    return out.take();
}

RunFormat RtfWriter::runFormat(const QTextCharFormat& format) {
    RunFormat run;
    run.font = fontIndex(format);
    // A format without a positive size uses the document's default.
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPointSize_;
    // Sizes are held to 2..3276 half points, so 10.5 points writes \fs21.
    run.halfPoints = rounded(size * 2, 2, 3276);
    // Any weight above Medium, such as DemiBold, counts as bold.
    run.bold = format.fontWeight() > QFont::Medium;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strike = format.fontStrikeOut();
    run.vertical = format.verticalAlignment();
    // Other alignments, such as middle or top, are written as normal.
    if (run.vertical != QTextCharFormat::AlignSuperScript &&
        run.vertical != QTextCharFormat::AlignSubScript) {
        run.vertical = QTextCharFormat::AlignNormal;
    }
    run.foreground = colorIndex(format.foreground());
    run.background = colorIndex(format.background());
    return run;
}

int RtfWriter::fontIndex(const QTextCharFormat& format) {
    // An empty family falls back to the default, so unnamed fonts share index 0.
    QString family = rtfFontName(format.font().families().value(0));
    if (family.isEmpty()) family = defaultFamily_;
    qsizetype index = fonts_.indexOf(family);
    if (index < 0) {
        index = fonts_.size();
        fonts_.append(family);
    }
    return int(index);
}

int RtfWriter::colorIndex(const QBrush& brush) {
    // No brush writes nothing and leaves the automatic colour.
    if (brush.style() == Qt::NoBrush) return 0;
    // Alpha is forced opaque, so one colour at different transparencies shares a single table
    // entry.
    const QRgb rgb = brush.color().rgb() | 0xFF000000u;
    qsizetype index = colors_.indexOf(rgb);
    if (index < 0) {
        index = colors_.size();
        colors_.append(rgb);
    }
    // The first colour added is written as \cf1 or \highlight1.
    return int(index) + 1;
}

}  // namespace

std::string writeRtf(const QTextDocument& document, const LetterPage& page) {
    return RtfWriter(document, page).write();
}

}  // namespace vm
