#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field.h"
#include "file_io.h"

namespace xbase {

// The header of a DBF file: the 32-byte table descriptor and the field
// descriptors that follow it.
struct DbfHeader {
    // Table flags (byte 28).
    static constexpr std::uint8_t kStructuralIndex = 0x01;
    static constexpr std::uint8_t kHasMemo = 0x02;

    std::uint8_t version = 0x03;
    std::uint8_t updateYear = 0;  // years since 1900
    std::uint8_t updateMonth = 1;
    std::uint8_t updateDay = 1;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::uint8_t tableFlags = 0;
    std::uint8_t languageDriver = 0;
    // Which state of the table this is: set anew by every pack and zap, and
    // kept by the structural index as proof of the state it was built for.
    // 0 when the table has none (a file no pack of ours has written).
    std::uint32_t generation = 0;
    std::vector<Field> fields;
    // The header as read from the file: a rewrite keeps every byte it does
    // not own (field flags, autoincrement values, the database backlink).
    std::string raw;

    // Reads and checks the header of an open file. Throws Error::Kind::Format
    // for anything that is not a table we can read.
    static DbfHeader read(const File& file);

    // A header for a new FoxPro-style table with these fields; validates the
    // declarations.
    static DbfHeader forNewTable(const std::vector<FieldDeclaration>& declarations,
                                 std::uint8_t languageDriver);

    // The complete header bytes (descriptors and terminator), headerLength long.
    std::string serialize() const;
    // The field descriptors of a header built from `fields`, without the
    // descriptor block's first 32 bytes filled in.
    std::string serializeDescriptors() const;
    // The first 12 bytes (version, date, record count, lengths) for in-place
    // updates.
    std::string serializePrefix() const;
    // The generation's bytes and where they lie, for in-place updates.
    static constexpr std::size_t kGenerationOffset = 20;
    std::string serializeGeneration() const;
    void stampToday();

    // A fresh generation, different from this one.
    std::uint32_t nextGeneration() const;

    bool isVisualFoxPro() const { return version == 0x30 || version == 0x31 || version == 0x32; }
};

// A readable name of a DBF version byte.
std::string dbfVersionName(std::uint8_t version);

}  // namespace xbase
