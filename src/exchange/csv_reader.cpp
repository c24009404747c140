#include "csv_reader.h"

#include <QIODevice>
#include <algorithm>

namespace vm {

namespace {

// Bytes of the start the encoding is told from.
constexpr qsizetype kSampleSize = 64 * 1024;

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

CsvReader::CsvReader(QIODevice& device, Options options)
    : device_(&device), options_(options), size_(device.isSequential() ? -1 : device.size()) {}

CsvReader::CsvReader(QByteArray bytes, Options options)
    : options_(options), buffer_(std::move(bytes)), size_(buffer_.size()), atEnd_(true) {}

bool CsvReader::fill() {
    if (!device_ || atEnd_ || readFailed_) return false;
    consumedBefore_ += buffer_.size();
    pos_ = 0;
    const qsizetype block = std::max<qsizetype>(1, options_.blockSize);
    buffer_.resize(block);
    const qint64 n = device_->read(buffer_.data(), block);
    if (n < 0) {
        readFailed_ = true;
        buffer_.clear();
        return false;
    }
    buffer_.resize(qsizetype(n));
    if (n == 0) atEnd_ = true;
    return n > 0;
}

void CsvReader::start() {
    started_ = true;
    if (device_) {
        fill();
        // A small block still gives the detection a fair sample.
        while (buffer_.size() < kSampleSize && !atEnd_ && !readFailed_) {
            const QByteArray more = device_->read(kSampleSize - buffer_.size());
            if (more.isEmpty()) break;
            buffer_ += more;
        }
    }
    const qsizetype sample = std::min(buffer_.size(), kSampleSize);
    const bool complete = sample == buffer_.size() && (!device_ || device_->atEnd());
    const DetectedEncoding detected =
        detectEncoding(std::string_view(buffer_.constData(), std::size_t(sample)), complete);
    encoding_ = options_.encoding.value_or(detected.encoding);
    pos_ = detected.bomLength;
}

void CsvReader::countLine(char c) {
    if (c == '\r' || (c == '\n' && !previousWasCr_)) ++line_;
    previousWasCr_ = c == '\r';
}

void CsvReader::take(char c) {
    // Characters, not bytes: a UTF-8 continuation byte adds none.
    if (encoding_ != TextEncoding::Utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++rowLength_;
    }
    if (options_.maxRowLength > 0 && rowLength_ > options_.maxRowLength) tooLong_ = true;
}

void CsvReader::keep(char c) {
    take(c);
    if (!tooLong_) current_ += c;
}

void CsvReader::endField() {
    if (fieldCount_ == rawFields_.size()) rawFields_.emplace_back();
    rawFields_[fieldCount_++].swap(current_);
    current_.clear();
}

CsvReader::Status CsvReader::finishRow(CsvRow& row) {
    row.line = rowLine_;
    if (tooLong_) {
        row.fields.clear();
        return Status::RowTooLong;
    }
    row.fields.resize(fieldCount_);
    for (std::size_t i = 0; i < fieldCount_; ++i) {
        row.fields[i] = decodeText(rawFields_[i], encoding_);
    }
    return Status::Row;
}

CsvReader::Status CsvReader::next(CsvRow& row) {
    if (!started_) start();
    fieldCount_ = 0;
    current_.clear();
    state_ = State::FieldStart;
    rowLength_ = 0;
    tooLong_ = false;
    bool rowStarted = false;
    const char delimiter = options_.delimiter;
    for (;;) {
        if (pos_ >= buffer_.size() && !fill()) {
            if (readFailed_) return Status::ReadError;
            if (!rowStarted) return Status::End;
            const bool unclosed = state_ == State::Quoted;
            endField();
            const Status status = finishRow(row);
            return unclosed && status == Status::Row ? Status::UnclosedQuote : status;
        }
        const char c = buffer_.at(pos_++);
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (c == '\n') {
                previousWasCr_ = false;
                continue;
            }
        }
        if (!rowStarted) {
            rowStarted = true;
            rowLine_ = line_;
        }
        countLine(c);
        if (isLineBreak(c) && state_ != State::Quoted) {
            // The LF of a CR LF is taken now when it is at hand, so offset()
            // stands after the row's line break.
            skipLineFeed_ = c == '\r';
            if (skipLineFeed_ && pos_ < buffer_.size() && buffer_.at(pos_) == '\n') {
                ++pos_;
                skipLineFeed_ = previousWasCr_ = false;
            }
            endField();
            return finishRow(row);
        }
        switch (state_) {
            case State::FieldStart:
                if (c == '"') {
                    take(c);
                    state_ = State::Quoted;
                    break;
                }
                [[fallthrough]];
            case State::Unquoted:
                if (c == delimiter) {
                    take(c);
                    endField();
                    state_ = State::FieldStart;
                } else {
                    keep(c);
                    state_ = State::Unquoted;
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    take(c);
                    state_ = State::QuoteInQuoted;
                } else {
                    keep(c);
                }
                break;
            case State::QuoteInQuoted:
                if (c == '"') {  // a doubled quote stands for one
                    keep(c);
                    state_ = State::Quoted;
                } else if (c == delimiter) {
                    take(c);
                    endField();
                    state_ = State::FieldStart;
                } else {  // text after the closing quote
                    keep(c);
                    state_ = State::Unquoted;
                }
                break;
        }
    }
}

}  // namespace vm
