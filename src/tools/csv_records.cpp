#include "csv_records.h"

#include "xbase/error.h"

namespace vm::tools {

namespace {

[[noreturn]] void malformed(std::size_t line, const std::string& why) {
    throw xbase::Error(xbase::Error::Kind::Format, "line " + std::to_string(line) + ": " + why);
}

// Walks the text once, keeping the line count for messages.
class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    std::vector<CsvRecord> records() {
        std::vector<CsvRecord> out;
        while (pos_ < text_.size()) {
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            CsvRecord record;
            record.line = line_;
            for (;;) {
                record.values.push_back(value());
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                break;
            }
            if (pos_ < text_.size()) skipLineEnd();
            out.push_back(std::move(record));
        }
        return out;
    }

private:
    bool atLineEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    void skipLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    std::string value() {
        if (pos_ < text_.size() && text_[pos_] == '"') return quotedValue();
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) {
            if (text_[pos_] == '"') malformed(line_, "a quote inside a value that is not quoted");
            out += text_[pos_++];
        }
        return out;
    }

    std::string quotedValue() {
        const std::size_t startLine = line_;
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) malformed(startLine, "a quoted value is not closed");
            char c = text_[pos_++];
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    out += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) ++line_;
            out += c;
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) {
            malformed(line_, "text after the closing quote of a value");
        }
        return out;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

}  // namespace

std::vector<CsvRecord> readCsvRecords(std::string_view text) {
    return CsvScanner(text).records();
}

}  // namespace vm::tools
