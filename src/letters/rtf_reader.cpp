#include "rtf_reader.h"

#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "rtf_control_words.h"
#include "rtf_document_builder.h"
#include "rtf_picture_reader.h"
#include "rtf_reader_state.h"
#include "rtf_tables.h"
#include "rtf_text_decoder.h"
#include "rtf_tokenizer.h"

namespace vm {
namespace {

using Kind = RtfToken::Kind;
using Dest = RtfDestination;
using PageId = xbase::CodePage::Id;

// \ucN beyond this would let one \u swallow the text after it.
constexpr int kMaxUnicodeSkip = 8;

// Used once per document: state carries from token to token and is never reset.
class RtfReader {
public:
    explicit RtfReader(QTextDocument& document) : document_(document), builder_(document) {}

    LetterPage read(std::string_view rtf);

private:
    // False once the document's outermost group has closed.
    bool take(const RtfToken& token);
    void groupStart();
    bool groupEnd();
    void word(const RtfToken& token, bool starred);
    void bodyWord(RtfWord word, const RtfToken& token);
    void fontTableWord(RtfWord word, const RtfToken& token);
    void colorTableWord(RtfWord word, const RtfToken& token);
    void unicode(const RtfToken& token);
    void symbol(char c);
    void text(std::string_view bytes);
    void hexByte(unsigned char byte);
    void binary(std::string_view data);

    // A character that stands for itself, such as \tab or \emdash: one of
    // the bytes a \u character's stand-in may be.
    void character(char32_t c);
    bool skippedAfterUnicode();
    void flushText();
    void endParagraph();
    QString* textSink();
    const xbase::CodePage& bodyCodePage() const;
    const xbase::CodePage& fontNameCodePage() const;
    QTextCharFormat charFormat() const;
    RtfGroupState& state() { return groups_.current(); }
    const RtfGroupState& state() const { return groups_.current(); }

    QTextDocument& document_;
    RtfDocumentBuilder builder_;
    RtfGroupStack groups_;
    RtfFontTable fonts_;
    RtfColorTable colors_;
    RtfPictureReader picture_;
    RtfPageReader page_;
    RtfTextDecoder decoder_;
    PageId documentPage_ = PageId::Windows1252;
    int defaultFont_ = 0;
    // INT_MAX means no font entry is open; groupEnd compares the current depth against it.
    int fontEntryDepth_ = INT_MAX;  // the group depth at which the font entry began
    QString pendingText_;  // body text in the current character state, not yet in the document
    QString discarded_;    // where hidden and skipped characters go
    int skipBytes_ = 0;    // stand-in bytes still to pass over after a \u character
    bool starred_ = false;
};

LetterPage RtfReader::read(std::string_view rtf) {
    // Undo is turned off while the document is built and set back as it was before the read.
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    RtfTokenizer tokenizer(rtf);
    for (RtfToken token = tokenizer.next(); token.kind != Kind::End; token = tokenizer.next()) {
        // Reading stops when the outermost group closes, so bytes after the final '}' are ignored.
        if (!take(token)) break;
    }
    flushText();
    builder_.finish(state().paragraph.format(), charFormat());
    // The document's default font changes only when \deff names a font the table holds with a
    // non-empty name.
    if (const RtfFont* font = fonts_.find(defaultFont_); font && !font->name.isEmpty()) {
        QFont defaultFont = document_.defaultFont();
        defaultFont.setFamilies({font->name});
        document_.setDefaultFont(defaultFont);
    }
    document_.setUndoRedoEnabled(undo);
    return page_.page();
}

bool RtfReader::take(const RtfToken& token) {
    // A \* applies only to the token right after it; any other token clears it.
    const bool starred = std::exchange(starred_, false);
    switch (token.kind) {
        case Kind::GroupStart:
            groupStart();
            return true;
        case Kind::GroupEnd:
            return groupEnd();
        case Kind::Word:
            word(token, starred);
            return true;
        case Kind::Symbol:
            symbol(token.symbol);
            return true;
        case Kind::HexByte:
            hexByte(token.byte);
            return true;
        case Kind::Text:
            text(token.text);
            return true;
        case Kind::Binary:
            binary(token.text);
            return true;
        case Kind::End:
            return false;
    }
    return false;
}

void RtfReader::groupStart() {
    skipBytes_ = 0;
    flushText();
    groups_.push();
}

bool RtfReader::groupEnd() {
    skipBytes_ = 0;
    flushText();
    Dest ended = Dest::Body;
    // When pop fails, take returns false and the read stops.
    if (!groups_.pop(&ended)) return false;
    const Dest now = state().destination;
    // A font entry written as its own group and closed before its ';' is ended here. The depth
    // test keeps nested groups inside the entry from ending it.
    if (ended == Dest::FontTable && groups_.depth() < fontEntryDepth_) {
        fonts_.endEntry();  // an entry without its ';'
        fontEntryDepth_ = INT_MAX;
    }
    // The tables are finished only when the reader leaves them for another destination, not when a
    // nested group inside closes.
    if (ended == Dest::ColorTable && now != Dest::ColorTable) colors_.finish();
    if (ended == Dest::Picture && now != Dest::Picture) {
        const auto picture = picture_.finish();
        // A picture enters the document only when it decoded and its group returns to visible body
        // text; hidden or non-body pictures are dropped.
        if (picture && now == Dest::Body && !state().chars.hidden) builder_.insertPicture(*picture);
    }
    // False once the outermost group has closed, which ends the read.
    return groups_.depth() > 0;
}

void RtfReader::word(const RtfToken& token, bool starred) {
    const Dest dest = state().destination;
    if (dest == Dest::Skip) return;
    const RtfWord word = rtfWord(token.text);
    if (word == RtfWord::Unicode) {
        unicode(token);
        return;
    }
    if (dest == Dest::Body || dest == Dest::FontTable) {
        if (const auto c = rtfSpecialCharacter(token.text)) return character(*c);
        if (dest == Dest::Body && word == RtfWord::Line) return character(0x2028);
        if (dest == Dest::Body && (word == RtfWord::Tab || word == RtfWord::Cell)) {
            return character(U'\t');  // table cells come out as tab-separated text
        }
    }
    // Any other word may change the format, so the skip count is reset and pending text is written
    // in the old format first.
    skipBytes_ = 0;
    flushText();
    // A \* group is skipped, whether or not its word is known, except \shppict, whose picture is
    // read.
    if ((starred && word != RtfWord::ShapePicture) || isSkippedDestination(token.text)) {
        state().destination = Dest::Skip;
        return;
    }
    if (word == RtfWord::UnicodeSkip) {
        if (token.hasParam) state().unicodeSkip = std::clamp(token.param, 0, kMaxUnicodeSkip);
        return;
    }
    switch (dest) {
        case Dest::Body:
            return bodyWord(word, token);
        case Dest::FontTable:
            return fontTableWord(word, token);
        case Dest::ColorTable:
            return colorTableWord(word, token);
        case Dest::Picture:
            // A word that is not a picture word is ignored; the return value is not needed.
            picture_.apply(word, token.param, token.hasParam);
            return;
        case Dest::Object:
            if (word == RtfWord::Result) state().destination = Dest::Body;
            return;
        case Dest::Skip:
            return;
    }
}

// Document-wide words come first; the rest go to character, paragraph and then page state, each of
// which claims the words it knows.
void RtfReader::bodyWord(RtfWord word, const RtfToken& token) {
    switch (word) {
        case RtfWord::Ansi:
            documentPage_ = PageId::Windows1252;
            return;
        case RtfWord::Pc:
            documentPage_ = PageId::Cp437;
            return;
        case RtfWord::Pca:
            documentPage_ = PageId::Cp850;
            return;
        case RtfWord::AnsiCodePage:
            if (token.hasParam)
                documentPage_ = codePageOfNumber(token.param).value_or(documentPage_);
            return;
        case RtfWord::DefaultFont:
            if (token.hasParam) defaultFont_ = token.param;
            return;
        case RtfWord::Par:
            return endParagraph();
        case RtfWord::Page:
            builder_.breakPage(state().paragraph.format(), charFormat());
            return;
        case RtfWord::FontTable:
            state().destination = Dest::FontTable;
            return;
        case RtfWord::ColorTable:
            state().destination = Dest::ColorTable;
            return;
        case RtfWord::Object:
            state().destination = Dest::Object;
            return;
        case RtfWord::Picture:
            state().destination = Dest::Picture;
            picture_.begin();
            return;
        default:
            break;
    }
    RtfGroupState& group = state();
    if (group.chars.apply(word, token.param, token.hasParam)) return;
    if (group.paragraph.apply(word, token.param, token.hasParam)) return;
    page_.apply(word, token.param, token.hasParam);
}

void RtfReader::fontTableWord(RtfWord word, const RtfToken& token) {
    // Font table words without a number are ignored.
    if (!token.hasParam) return;
    switch (word) {
        case RtfWord::Font:
            fonts_.beginEntry(token.param);
            fontEntryDepth_ = groups_.depth();
            return;
        case RtfWord::FontCharset:
            fonts_.setCharset(token.param);
            return;
        case RtfWord::FontCodePage:
            fonts_.setCodePage(token.param);
            return;
        default:
            return;
    }
}

void RtfReader::colorTableWord(RtfWord word, const RtfToken& token) {
    if (!token.hasParam) return;
    switch (word) {
        case RtfWord::Red:
            colors_.setRed(token.param);
            return;
        case RtfWord::Green:
            colors_.setGreen(token.param);
            return;
        case RtfWord::Blue:
            colors_.setBlue(token.param);
            return;
        default:
            return;
    }
}

void RtfReader::unicode(const RtfToken& token) {
    skipBytes_ = 0;
    if (!token.hasParam) return;
    if (QString* sink = textSink()) decoder_.addUnicode(token.param, *sink);
    skipBytes_ = state().unicodeSkip;
}

void RtfReader::symbol(char c) {
    if (state().destination == Dest::Skip) return;
    switch (c) {
        case '*':
            starred_ = true;
            return;
        case '\\':
        case '{':
        case '}':
            // An escaped brace or backslash goes through text() as a literal byte, decoded like
            // any other byte of its destination.
            return text(std::string_view(&c, 1));
        case '~':
            return character(0x00A0);  // no-break space
        case '-':
            return character(0x00AD);  // optional hyphen
        case '_':
            return character(0x2011);  // no-break hyphen
        // A backslash before a line end acts as \par in the body and does nothing elsewhere.
        case '\n':                     // a backslash before a line end
            skipBytes_ = 0;
            if (state().destination == Dest::Body) endParagraph();
            return;
        default:
            skipBytes_ = 0;
            return;
    }
}

void RtfReader::text(std::string_view bytes) {
    switch (state().destination) {
        case Dest::Body: {
            const xbase::CodePage& page = bodyCodePage();
            QString& sink = state().chars.hidden ? discarded_ : pendingText_;
            for (char c : bytes) {
                if (!skippedAfterUnicode())
                    decoder_.addByte(static_cast<unsigned char>(c), page, sink);
            }
            discarded_.clear();
            return;
        }
        case Dest::FontTable:
            for (char c : bytes) {
                if (skippedAfterUnicode()) continue;
                if (c == ';') {
                    // The decoder settles any pending bytes into the name before ';' closes the
                    // entry.
                    decoder_.settle(fonts_.nameText());
                    fonts_.endEntry();
                    fontEntryDepth_ = INT_MAX;
                } else {
                    decoder_.addByte(static_cast<unsigned char>(c), fontNameCodePage(),
                                     fonts_.nameText());
                }
            }
            return;
        case Dest::ColorTable:
            for (char c : bytes) {
                // In the colour table only ';' matters; each one ends an entry.
                if (c == ';') colors_.endEntry();
            }
            return;
        case Dest::Picture:
            picture_.addHex(bytes);
            return;
        case Dest::Object:
        case Dest::Skip:
            return;
    }
}

void RtfReader::hexByte(unsigned char byte) {
    if (skippedAfterUnicode()) return;
    switch (state().destination) {
        case Dest::Body:
            if (QString* sink = textSink()) decoder_.addByte(byte, bodyCodePage(), *sink);
            return;
        case Dest::FontTable:
            decoder_.addByte(byte, fontNameCodePage(), fonts_.nameText());
            return;
        default:
            return;
    }
}

void RtfReader::binary(std::string_view data) {
    skipBytes_ = 0;
    if (state().destination == Dest::Picture) picture_.addBinary(data);
}

void RtfReader::character(char32_t c) {
    if (skippedAfterUnicode()) return;
    if (QString* sink = textSink()) decoder_.addCharacter(c, *sink);
}

bool RtfReader::skippedAfterUnicode() {
    if (skipBytes_ == 0) return false;
    --skipBytes_;
    return true;
}

void RtfReader::flushText() {
    QString* sink = textSink();
    // With no sink, for example in hidden text, the settled characters go to discarded_ and are
    // cleared.
    decoder_.settle(sink ? *sink : discarded_);
    discarded_.clear();
    if (pendingText_.isEmpty()) return;
    builder_.insertText(pendingText_, charFormat());
    pendingText_.clear();
}

void RtfReader::endParagraph() {
    flushText();
    builder_.endParagraph(state().paragraph.format(), charFormat());
}

QString* RtfReader::textSink() {
    switch (state().destination) {
        case Dest::Body:
            return state().chars.hidden ? nullptr : &pendingText_;
        case Dest::FontTable:
            return &fonts_.nameText();
        default:
            return nullptr;
    }
}

const xbase::CodePage& RtfReader::bodyCodePage() const {
    // A negative font number means none was set, so the default font's code page applies; a font
    // without its own code page falls back to the document's.
    const int number = state().chars.font >= 0 ? state().chars.font : defaultFont_;
    const RtfFont* font = fonts_.find(number);
    return xbase::CodePage::get(font && font->codePage ? *font->codePage : documentPage_);
}

const xbase::CodePage& RtfReader::fontNameCodePage() const {
    return xbase::CodePage::get(fonts_.entryCodePage().value_or(documentPage_));
}

QTextCharFormat RtfReader::charFormat() const {
    return state().chars.format(fonts_, colors_, defaultFont_);
}

// Where the RTF begins: after a byte-order mark and white space.
std::optional<std::size_t> rtfStart(std::string_view bytes) {
    // Example: a byte-order mark, two spaces and "{\rtf1" give a start of 5.
    const std::size_t bom = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const std::size_t start = bytes.find_first_not_of(" \t\r\n", bom);
    if (start == std::string_view::npos || bytes.substr(start, 5) != "{\\rtf") return std::nullopt;
    return start;
}

// Each '\n'-separated line becomes a paragraph. A final '\n' adds no empty one: "a\n" gives one
// paragraph, and "a\n\nb" gives three.
void readPlainText(std::string_view bytes, QTextDocument& document) {
    RtfDocumentBuilder builder(document);
    const xbase::CodePage& page = xbase::CodePage::get(PageId::Windows1252);
    RtfTextDecoder decoder;
    QString line;
    const QTextCharFormat format;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        for (char c : bytes.substr(0, end))
            decoder.addByte(static_cast<unsigned char>(c), page, line);
        builder.insertText(line, format);
        line.clear();
        if (end == bytes.size()) break;
        bytes.remove_prefix(end + 1);
        // An empty paragraph is ended only when more bytes follow the line end.
        if (!bytes.empty()) builder.endParagraph({}, format);
    }
    builder.finish({}, format);
}

}  // namespace

// Input without an RTF header is read as plain text and reported with a default LetterPage and
// false.
RtfReadResult readRtf(std::string_view rtf, QTextDocument& document) {
    const std::optional<std::size_t> start = rtfStart(rtf);
    if (!start) {
        readPlainText(rtf, document);
        return {LetterPage{}, false};
    }
    RtfReader reader(document);
    return {reader.read(rtf.substr(*start)), true};
}

}  // namespace vm
