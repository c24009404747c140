#include "layout/layout_stream.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vm::layout {
namespace {

constexpr char kSignature[] = "TPF0";
constexpr std::size_t kSignatureSize = 4;
constexpr std::size_t kShortStringMax = 255;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

}  // namespace

LayoutStreamError::LayoutStreamError(const std::string& what, std::size_t offset)
    : std::runtime_error(what + " (at byte " + std::to_string(offset) + ")"), offset_(offset) {}

StreamValue StreamValue::ofInteger(std::int32_t v) {
    StreamValue s;
    s.kind = Kind::Integer;
    s.integer = v;
    return s;
}
StreamValue StreamValue::ofFloat(double v) {
    StreamValue s;
    s.kind = Kind::Float;
    s.real = v;
    return s;
}
StreamValue StreamValue::ofString(std::string v) {
    StreamValue s;
    s.kind = Kind::String;
    s.text = std::move(v);
    return s;
}
StreamValue StreamValue::ofIdentifier(std::string v) {
    StreamValue s;
    s.kind = Kind::Identifier;
    s.text = std::move(v);
    return s;
}
StreamValue StreamValue::ofBoolean(bool v) {
    StreamValue s;
    s.kind = Kind::Boolean;
    s.boolean = v;
    return s;
}
StreamValue StreamValue::ofBinary(std::string bytes) {
    StreamValue s;
    s.kind = Kind::Binary;
    s.text = std::move(bytes);
    return s;
}
StreamValue StreamValue::ofSet(std::vector<std::string> identifiers) {
    StreamValue s;
    s.kind = Kind::Set;
    s.set = std::move(identifiers);
    return s;
}
StreamValue StreamValue::ofList(std::vector<StreamValue> items) {
    StreamValue s;
    s.kind = Kind::List;
    s.list = std::move(items);
    return s;
}
StreamValue StreamValue::nil() {
    return StreamValue{};
}

std::pair<std::string_view, std::string_view> splitPropertyPath(std::string_view path) {
    const std::size_t point = path.find('.');
    if (point == std::string_view::npos) return {path, {}};
    return {path.substr(0, point), path.substr(point + 1)};
}

// Layout: 64-bit mantissa with an explicit integer bit, then 15 exponent
// bits and the sign, little-endian.
double extendedToDouble(const std::uint8_t bytes[10]) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[i];
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = signAndExponent & 0x7FFF;
    double magnitude;
    if (exponent == 0x7FFF) {
        const bool fraction = (mantissa & 0x7FFFFFFFFFFFFFFFull) != 0;
        magnitude = fraction ? std::numeric_limits<double>::quiet_NaN()
                             : std::numeric_limits<double>::infinity();
    } else {
        // Denormals use the smallest exponent; the integer bit says the rest.
        const int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias;
        magnitude = std::ldexp(static_cast<double>(mantissa), unbiased - 63);
    }
    return negative ? -magnitude : magnitude;
}

void doubleToExtended(double value, std::uint8_t bytes[10]) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    std::uint64_t mantissa = 0;
    int extendedExponent = 0;
    if (exponent == 0x7FF) {
        extendedExponent = 0x7FFF;
        mantissa = (1ull << 63) | (fraction << 11);
    } else if (exponent == 0 && fraction == 0) {
        extendedExponent = 0;
    } else if (exponent == 0) {
        // A subnormal double is a normal extended: shift its leading one up.
        int shift = 0;
        while ((fraction & (1ull << 52)) == 0) {
            fraction <<= 1;
            ++shift;
        }
        mantissa = fraction << 11;
        extendedExponent = 1 - kDoubleBias - shift + kExtendedBias;
    } else {
        mantissa = (1ull << 63) | (fraction << 11);
        extendedExponent = exponent - kDoubleBias + kExtendedBias;
    }
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    const int top = extendedExponent | (negative ? 0x8000 : 0);
    bytes[8] = static_cast<std::uint8_t>(top & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);
}

// ---- writing ----

void LayoutStreamWriter::writeByte(std::uint8_t b) {
    out_.push_back(static_cast<char>(b));
}

void LayoutStreamWriter::writeInt(std::int64_t v, int bytes) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < bytes; ++i) writeByte(static_cast<std::uint8_t>(u >> (8 * i)));
}

void LayoutStreamWriter::writeShortString(std::string_view s, const char* what) {
    if (s.size() > kShortStringMax) {
        throw LayoutStreamError(std::string(what) + " is longer than 255 characters", out_.size());
    }
    writeByte(static_cast<std::uint8_t>(s.size()));
    out_.append(s);
}

void LayoutStreamWriter::beginList() {
    writeByte(static_cast<std::uint8_t>(ValueType::List));
}
void LayoutStreamWriter::endList() {
    writeByte(static_cast<std::uint8_t>(ValueType::Null));
}

void LayoutStreamWriter::writeObject(const ObjectRecord& object) {
    out_.append(kSignature, kSignatureSize);
    writeShortString(object.className, "a class name");
    writeShortString(object.objectName, "an object name");
    for (const StreamProperty& p : object.properties) {
        if (p.name.empty()) throw LayoutStreamError("a property has no name", out_.size());
        writeShortString(p.name, "a property name");
        writeValue(p.value);
    }
    writeByte(0);  // end of properties
    writeByte(0);  // end of children: layout objects have none
}

void LayoutStreamWriter::writeObjectList(const std::vector<ObjectRecord>& objects) {
    beginList();
    for (const ObjectRecord& o : objects) writeObject(o);
    endList();
}

void LayoutStreamWriter::writeValue(const StreamValue& value) {
    auto type = [this](ValueType t) { writeByte(static_cast<std::uint8_t>(t)); };
    switch (value.kind) {
        case StreamValue::Kind::Integer: {
            const std::int32_t v = value.integer;
            if (v >= -128 && v <= 127) {
                type(ValueType::Int8);
                writeInt(v, 1);
            } else if (v >= -32768 && v <= 32767) {
                type(ValueType::Int16);
                writeInt(v, 2);
            } else {
                type(ValueType::Int32);
                writeInt(v, 4);
            }
            return;
        }
        case StreamValue::Kind::Float: {
            type(ValueType::Extended);
            std::uint8_t bytes[10];
            doubleToExtended(value.real, bytes);
            for (std::uint8_t b : bytes) writeByte(b);
            return;
        }
        case StreamValue::Kind::String:
            if (value.text.size() > kShortStringMax) {
                if (value.text.size() > static_cast<std::size_t>(INT32_MAX)) {
                    throw LayoutStreamError("a string is too long to store", out_.size());
                }
                type(ValueType::LString);
                writeInt(static_cast<std::int64_t>(value.text.size()), 4);
                out_.append(value.text);
            } else {
                type(ValueType::String);
                writeShortString(value.text, "a string");
            }
            return;
        case StreamValue::Kind::Identifier:
            type(ValueType::Ident);
            writeShortString(value.text, "an identifier");
            return;
        case StreamValue::Kind::Boolean:
            type(value.boolean ? ValueType::True : ValueType::False);
            return;
        case StreamValue::Kind::Binary:
            if (value.text.size() > static_cast<std::size_t>(INT32_MAX)) {
                throw LayoutStreamError("binary data too long to store", out_.size());
            }
            type(ValueType::Binary);
            writeInt(static_cast<std::int64_t>(value.text.size()), 4);
            out_.append(value.text);
            return;
        case StreamValue::Kind::Set:
            type(ValueType::Set);
            for (const std::string& id : value.set) {
                if (id.empty()) throw LayoutStreamError("a set holds an empty name", out_.size());
                writeShortString(id, "a set element");
            }
            writeByte(0);
            return;
        case StreamValue::Kind::List:
            type(ValueType::List);
            for (const StreamValue& item : value.list) writeValue(item);
            type(ValueType::Null);
            return;
        case StreamValue::Kind::Nil:
            type(ValueType::Nil);
            return;
    }
}

// ---- reading ----

void LayoutStreamReader::fail(const std::string& what) const {
    throw LayoutStreamError(what, pos_);
}

void LayoutStreamReader::need(std::size_t count, const char* what) const {
    if (count > in_.size() - pos_) {
        fail(std::string("the stream ends inside ") + what);
    }
}

std::uint8_t LayoutStreamReader::readByte(const char* what) {
    need(1, what);
    return static_cast<std::uint8_t>(in_[pos_++]);
}

std::int64_t LayoutStreamReader::readInt(int bytes, const char* what) {
    need(static_cast<std::size_t>(bytes), what);
    std::uint64_t u = 0;
    for (int i = 0; i < bytes; ++i) {
        u |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    }
    pos_ += static_cast<std::size_t>(bytes);
    // Sign-extend from the stored width.
    const std::uint64_t signBit = 1ull << (8 * bytes - 1);
    return static_cast<std::int64_t>((u ^ signBit) - signBit);
}

std::string LayoutStreamReader::readBytes(std::size_t count, const char* what) {
    need(count, what);
    std::string s(in_.substr(pos_, count));
    pos_ += count;
    return s;
}

std::string LayoutStreamReader::readShortString(const char* what) {
    const std::size_t length = readByte(what);
    return readBytes(length, what);
}

std::size_t LayoutStreamReader::readLength(const char* what) {
    const std::size_t at = pos_;
    const std::int64_t length = readInt(4, what);
    if (length < 0 || static_cast<std::uint64_t>(length) > in_.size() - pos_) {
        pos_ = at;
        fail(std::string("the length of ") + what + " exceeds the stream");
    }
    return static_cast<std::size_t>(length);
}

void LayoutStreamReader::beginList() {
    if (readByte("a list") != static_cast<std::uint8_t>(ValueType::List)) {
        --pos_;
        fail("a list was expected");
    }
}

bool LayoutStreamReader::endOfList() {
    need(1, "a list");
    if (in_[pos_] != 0) return false;
    ++pos_;
    return true;
}

ObjectRecord LayoutStreamReader::readObject() {
    need(kSignatureSize, "an object record");
    if (in_.substr(pos_, kSignatureSize) != std::string_view(kSignature, kSignatureSize)) {
        fail("an object record does not start with TPF0");
    }
    pos_ += kSignatureSize;
    ObjectRecord object;
    object.className = readShortString("a class name");
    if (object.className.empty()) fail("an object record has no class name");
    object.objectName = readShortString("an object name");
    for (;;) {
        const std::size_t length = readByte("the properties");
        if (length == 0) break;
        --pos_;
        StreamProperty p;
        p.name = readShortString("a property name");
        p.value = readValueAt(0);
        object.properties.push_back(std::move(p));
    }
    if (readByte("the end of an object") != 0) {
        --pos_;
        fail("an object holds child objects, which layouts never have");
    }
    return object;
}

std::vector<ObjectRecord> LayoutStreamReader::readObjectList() {
    beginList();
    std::vector<ObjectRecord> objects;
    while (!endOfList()) objects.push_back(readObject());
    return objects;
}

StreamValue LayoutStreamReader::readValue() {
    return readValueAt(0);
}

StreamValue LayoutStreamReader::readValueAt(int depth) {
    const std::size_t at = pos_;
    const std::uint8_t typeByte = readByte("a value");
    switch (static_cast<ValueType>(typeByte)) {
        case ValueType::Int8:
            return StreamValue::ofInteger(static_cast<std::int32_t>(readInt(1, "an integer")));
        case ValueType::Int16:
            return StreamValue::ofInteger(static_cast<std::int32_t>(readInt(2, "an integer")));
        case ValueType::Int32:
            return StreamValue::ofInteger(static_cast<std::int32_t>(readInt(4, "an integer")));
        case ValueType::Extended: {
            need(10, "a float");
            std::uint8_t bytes[10];
            std::memcpy(bytes, in_.data() + pos_, 10);
            pos_ += 10;
            return StreamValue::ofFloat(extendedToDouble(bytes));
        }
        case ValueType::String:
            return StreamValue::ofString(readShortString("a string"));
        case ValueType::LString:
            return StreamValue::ofString(readBytes(readLength("a long string"), "a long string"));
        case ValueType::Ident: {
            std::string id = readShortString("an identifier");
            if (id.empty()) fail("an identifier is empty");
            return StreamValue::ofIdentifier(std::move(id));
        }
        case ValueType::False:
            return StreamValue::ofBoolean(false);
        case ValueType::True:
            return StreamValue::ofBoolean(true);
        case ValueType::Binary:
            return StreamValue::ofBinary(readBytes(readLength("binary data"), "binary data"));
        case ValueType::Set: {
            std::vector<std::string> ids;
            for (std::string id; !(id = readShortString("a set")).empty();) {
                ids.push_back(std::move(id));
            }
            return StreamValue::ofSet(std::move(ids));
        }
        case ValueType::List: {
            // Each level needs at least its own end byte.
            if (depth >= kMaxDepth || static_cast<std::size_t>(depth) >= in_.size() - pos_) {
                pos_ = at;
                fail("lists are nested too deeply");
            }
            std::vector<StreamValue> items;
            while (!endOfList()) items.push_back(readValueAt(depth + 1));
            return StreamValue::ofList(std::move(items));
        }
        case ValueType::Nil:
            return StreamValue::nil();
        case ValueType::Null:
            pos_ = at;
            fail("a value is missing");
    }
    pos_ = at;
    fail("unknown value type " + std::to_string(typeByte));
}

}  // namespace vm::layout
