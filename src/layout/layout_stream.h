#pragma once
// The binary component stream that layout files, the design surface's
// clipboard file and object clones are written in: lists of object records,
// each a class name, an object name and typed property values. Standard C++
// only, so that the reader can be fuzzed on its own.
//
// The reader trusts nothing: every length, count and nesting depth is checked
// against the bytes that are left, and any fault is a LayoutStreamError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vm::layout {

class LayoutStreamError : public std::runtime_error {
public:
    LayoutStreamError(const std::string& what, std::size_t offset);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// The type byte in front of every value.
enum class ValueType : std::uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
};

// One property value. Strings, identifiers and binary data are raw bytes;
// the writer picks the stored width of integers and strings itself.
struct StreamValue {
    enum class Kind { Integer, Float, String, Identifier, Boolean, Binary, Set, List, Nil };

    Kind kind = Kind::Nil;
    std::int32_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::string text;               // String, Identifier, Binary
    std::vector<std::string> set;   // Set: its identifiers
    std::vector<StreamValue> list;  // List: its items

    static StreamValue ofInteger(std::int32_t v);
    static StreamValue ofFloat(double v);
    static StreamValue ofString(std::string v);
    static StreamValue ofIdentifier(std::string v);
    static StreamValue ofBoolean(bool v);
    static StreamValue ofBinary(std::string bytes);
    static StreamValue ofSet(std::vector<std::string> identifiers);
    static StreamValue ofList(std::vector<StreamValue> items);
    static StreamValue nil();

    bool operator==(const StreamValue&) const = default;
};

// A property entry; nested properties have dotted paths such as "Font.Name".
struct StreamProperty {
    std::string name;
    StreamValue value;
    bool operator==(const StreamProperty&) const = default;
};

struct ObjectRecord {
    std::string className;
    std::string objectName;
    std::vector<StreamProperty> properties;
    bool operator==(const ObjectRecord&) const = default;
};

// Splits "Font.Name" into "Font" and "Name"; a name without a point gives an
// empty inner part.
std::pair<std::string_view, std::string_view> splitPropertyPath(std::string_view path);

// 80-bit x87 extended floats, converted by their bits.
double extendedToDouble(const std::uint8_t bytes[10]);
void doubleToExtended(double value, std::uint8_t bytes[10]);

class LayoutStreamWriter {
public:
    // Bytes are appended to `out`.
    explicit LayoutStreamWriter(std::string& out) : out_(out) {}

    void beginList();
    void endList();
    void writeObject(const ObjectRecord& object);
    // A whole list of objects: begin, the records, end.
    void writeObjectList(const std::vector<ObjectRecord>& objects);
    void writeValue(const StreamValue& value);

private:
    void writeByte(std::uint8_t b);
    void writeInt(std::int64_t v, int bytes);
    void writeShortString(std::string_view s, const char* what);
    std::string& out_;
};

class LayoutStreamReader {
public:
    static constexpr int kMaxDepth = 16;

    // The bytes must outlive the reader.
    explicit LayoutStreamReader(std::string_view bytes) : in_(bytes) {}

    bool atEnd() const { return pos_ == in_.size(); }
    std::size_t offset() const { return pos_; }

    void beginList();
    // True (and the end consumed) when the current list ends here.
    bool endOfList();
    ObjectRecord readObject();
    // Begin, records until the end, end.
    std::vector<ObjectRecord> readObjectList();
    StreamValue readValue();

private:
    [[noreturn]] void fail(const std::string& what) const;
    void need(std::size_t count, const char* what) const;
    std::uint8_t readByte(const char* what);
    std::int64_t readInt(int bytes, const char* what);
    std::string readBytes(std::size_t count, const char* what);
    std::string readShortString(const char* what);
    std::size_t readLength(const char* what);
    StreamValue readValueAt(int depth);

    std::string_view in_;
    std::size_t pos_ = 0;
};

}  // namespace vm::layout
