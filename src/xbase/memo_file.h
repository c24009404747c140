#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "file_io.h"

namespace xbase {

// A memo file: texts stored in numbered blocks, referred to from the table's
// memo fields. Block 0 means "no memo".
class MemoFile {
public:
    enum class Kind { Fpt, DbtIII, DbtIV };

    virtual ~MemoFile() = default;

    // Opens an existing memo file of the given kind.
    static std::unique_ptr<MemoFile> open(const std::filesystem::path& path, Kind kind,
                                          bool writable);
    // Creates an empty FPT file.
    static std::unique_ptr<MemoFile> createFpt(const std::filesystem::path& path,
                                               std::uint32_t blockSize = 64);

    virtual Kind kind() const = 0;
    virtual const std::filesystem::path& path() const = 0;
    virtual std::uint32_t blockSize() const = 0;
    // The memo's bytes; an empty string for block 0. A reference or a stored
    // length that reaches outside the file throws Error::Kind::Format.
    virtual std::string read(std::uint32_t block) const = 0;
    // Stores text, reusing the old block when the text still fits there.
    // Returns the block now holding it (0 for an empty text).
    virtual std::uint32_t write(std::uint32_t oldBlock, std::string_view text) = 0;
    // Writes buffered memo blocks and the header.
    virtual void flush() = 0;
    // Forces written blocks to disk.
    virtual void sync() = 0;
    // Back to an empty file.
    virtual void clear() = 0;
};

}  // namespace xbase
