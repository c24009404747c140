#include "dbf_header.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>
#include <set>

#include "byte_order.h"
#include "error.h"
#include "field_rules.h"

namespace xbase {

using namespace bytes;
namespace {

constexpr std::size_t kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;

bool isKnownVersion(std::uint8_t v) {
    static const std::set<std::uint8_t> known = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                                 0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    return known.count(v) != 0;
}

[[noreturn]] void damaged(const File& file, const std::string& why) {
    throw Error(Error::Kind::Format,
                "The file " + file.path().string() + " is not a readable table (" + why + ")");
}

bool isValidFieldName(const std::string& name) {
    if (name.empty() || name.size() > 10) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The generation lies in bytes the formats leave reserved for multi-user
// use, beside its complement, so zeros or another program's bytes there read
// as no generation.
std::uint32_t readGeneration(const unsigned char* p) {
    const std::uint32_t value = readLe32(p);
    return readLe32(p + 4) == ~value ? value : 0;
}

}  // namespace

std::string dbfVersionName(std::uint8_t version) {
    switch (version) {
        case 0x02:
            return "FoxBASE";
        case 0x03:
            return "dBASE III / FoxPro without memo";
        case 0x04:
            return "dBASE IV without memo";
        case 0x05:
            return "dBASE V without memo";
        case 0x30:
            return "Visual FoxPro";
        case 0x31:
            return "Visual FoxPro with autoincrement";
        case 0x32:
            return "Visual FoxPro with varchar";
        case 0x43:
            return "dBASE IV SQL table";
        case 0x63:
            return "dBASE IV SQL system table";
        case 0x83:
            return "dBASE III with memo (DBT)";
        case 0x8B:
            return "dBASE IV with memo (DBT)";
        case 0x8E:
            return "dBASE IV with SQL table";
        case 0xCB:
            return "dBASE IV SQL table with memo (DBT)";
        case 0xF5:
            return "FoxPro 2.x with memo (FPT)";
        case 0xFB:
            return "FoxBASE with memo";
        default:
            return "unknown";
    }
}

DbfHeader DbfHeader::read(const File& file) {
    unsigned char head[32];
    if (file.readAt(0, head, sizeof head) < sizeof head) damaged(file, "shorter than a header");
    DbfHeader h;
    h.version = head[0];
    if (!isKnownVersion(h.version)) damaged(file, "unknown version byte");
    h.updateYear = head[1];
    h.updateMonth = head[2];
    h.updateDay = head[3];
    h.recordCount = readLe32(head + 4);
    h.headerLength = readLe16(head + 8);
    h.recordLength = readLe16(head + 10);
    h.tableFlags = head[28];
    h.languageDriver = head[29];
    h.generation = readGeneration(head + kGenerationOffset);
    if (h.headerLength < kDescriptorSize + kDescriptorSize + 1) damaged(file, "header too short");
    if (h.recordLength < 2) damaged(file, "record length too small");

    std::string bytes(h.headerLength, '\0');
    std::size_t got = file.readAt(0, bytes.data(), bytes.size());
    if (got < bytes.size()) damaged(file, "header cut short");

    int offset = 1;
    for (std::size_t pos = kDescriptorSize; pos + 1 <= bytes.size(); pos += kDescriptorSize) {
        if (bytes[pos] == kTerminator) break;
        if (pos + kDescriptorSize > bytes.size()) damaged(file, "no end of the field list");
        const auto* d = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        Field f;
        std::size_t nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0) ++nameLength;
        f.name = upperAscii(std::string(reinterpret_cast<const char*>(d), nameLength));
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        if (f.name.empty()) damaged(file, "a field without a name");
        f.type = static_cast<FieldType>(d[11]);
        f.width = d[16];
        f.decimals = d[17];
        f.flags = d[18];
        // Character fields wider than 255 keep the high byte in the decimals.
        if (f.type == FieldType::Character && f.decimals != 0 && !h.isVisualFoxPro()) {
            f.width += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.width <= 0) damaged(file, "field " + f.name + " has no width");
        f.offset = offset;
        offset += f.width;
        if (offset > h.recordLength) damaged(file, "fields longer than the record");
        h.fields.push_back(std::move(f));
    }
    if (h.fields.empty()) damaged(file, "no fields");
    if (auto rule = brokenFieldRule(h)) damaged(file, *rule);
    h.raw = std::move(bytes);
    return h;
}

DbfHeader DbfHeader::forNewTable(const std::vector<FieldDeclaration>& declarations,
                                 std::uint8_t languageDriver) {
    if (declarations.empty() || declarations.size() > 255) {
        throw Error(Error::Kind::Field, "A table needs between 1 and 255 fields");
    }
    DbfHeader h;
    h.languageDriver = languageDriver;
    int offset = 1;
    bool memo = false;
    std::set<std::string> names;
    for (const FieldDeclaration& declared : declarations) {
        Field f;
        f.name = upperAscii(declared.name);
        f.type = declared.type;
        f.width = declared.width;
        f.decimals = declared.decimals;
        if (!isValidFieldName(f.name)) {
            throw Error(Error::Kind::Field, "\"" + declared.name + "\" is not a valid field name");
        }
        if (!names.insert(f.name).second) {
            throw Error(Error::Kind::Field, "The field name " + f.name + " is used twice");
        }
        auto bad = [&](const std::string& why) {
            throw Error(Error::Kind::Field, "Field " + f.name + ": " + why);
        };
        switch (f.type) {
            case FieldType::Character:
                if (f.width < 1 || f.width > 254) bad("a character field is 1 to 254 wide");
                f.decimals = 0;
                break;
            case FieldType::Numeric:
            case FieldType::Float:
                if (f.width < 1 || f.width > 20) bad("a numeric field is 1 to 20 wide");
                if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2)) {
                    bad("too many decimals for the width");
                }
                break;
            case FieldType::Logical:
                f.width = 1;
                f.decimals = 0;
                break;
            case FieldType::Date:
                f.width = 8;
                f.decimals = 0;
                break;
            case FieldType::Memo:
                f.width = 10;
                f.decimals = 0;
                memo = true;
                break;
            default:
                bad("only types C, N, F, L, D and M can be created");
        }
        f.offset = offset;
        offset += f.width;
        h.fields.push_back(std::move(f));
    }
    if (offset > 65535) throw Error(Error::Kind::Field, "The record is longer than 65535 bytes");
    h.version = memo ? 0xF5 : 0x03;
    h.recordLength = static_cast<std::uint16_t>(offset);
    h.headerLength = static_cast<std::uint16_t>(kDescriptorSize * (h.fields.size() + 1) + 1);
    h.stampToday();
    return h;
}

void DbfHeader::stampToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    updateYear = static_cast<std::uint8_t>(local.tm_year % 256);
    updateMonth = static_cast<std::uint8_t>(local.tm_mon + 1);
    updateDay = static_cast<std::uint8_t>(local.tm_mday);
}

std::string DbfHeader::serializePrefix() const {
    std::string out(12, '\0');
    out[0] = static_cast<char>(version);
    out[1] = static_cast<char>(updateYear);
    out[2] = static_cast<char>(updateMonth);
    out[3] = static_cast<char>(updateDay);
    writeLe32(out.data() + 4, recordCount);
    writeLe16(out.data() + 8, headerLength);
    writeLe16(out.data() + 10, recordLength);
    return out;
}

std::uint32_t DbfHeader::nextGeneration() const {
    // Random rather than counted: an index copied back from an older backup
    // must not match a table that happens to have counted to the same number.
    static std::mt19937 random{std::random_device{}()};
    std::uint32_t next = 0;
    while (next == 0 || next == generation) next = static_cast<std::uint32_t>(random());
    return next;
}

std::string DbfHeader::serializeGeneration() const {
    std::string out(8, '\0');
    if (generation != 0) {
        writeLe32(out.data(), generation);
        writeLe32(out.data() + 4, ~generation);
    }
    return out;
}

std::string DbfHeader::serialize() const {
    std::string out = raw.size() == headerLength ? raw : serializeDescriptors();
    const std::string prefix = serializePrefix();
    const std::string stamp = serializeGeneration();
    std::copy(prefix.begin(), prefix.end(), out.begin());
    std::copy(stamp.begin(), stamp.end(), out.begin() + kGenerationOffset);
    out[28] = static_cast<char>(tableFlags);
    out[29] = static_cast<char>(languageDriver);
    return out;
}

std::string DbfHeader::serializeDescriptors() const {
    std::string out(headerLength, '\0');
    std::size_t pos = kDescriptorSize;
    for (const Field& f : fields) {
        char* d = out.data() + pos;
        std::copy(f.name.begin(), f.name.begin() + std::min<std::size_t>(f.name.size(), 10), d);
        d[11] = static_cast<char>(f.type);
        writeLe32(d + 12, static_cast<std::uint32_t>(f.offset));
        d[16] = static_cast<char>(f.width & 0xFF);
        d[17] = static_cast<char>(f.width > 255 ? f.width >> 8 : f.decimals);  // wide C fields
        d[18] = static_cast<char>(f.flags);
        pos += kDescriptorSize;
    }
    out[pos] = kTerminator;
    return out;
}

}  // namespace xbase
