#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace xbase {

// A file opened with a plain descriptor: positioned reads and writes that
// either complete or throw, an exclusive advisory lock, and nothing cached.
class File {
public:
    enum class Mode { ReadOnly, ReadWrite, CreateNew };

    File() = default;
    File(const std::filesystem::path& path, Mode mode);
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Takes an exclusive lock held by this open file, so a second open of the
    // same file (from this process or another) cannot take it. Throws
    // Error::Kind::Locked when someone else holds it.
    void lockExclusive();

    std::uint64_t size() const;
    // Reads up to n bytes at offset; returns how many were read (short at end
    // of file only).
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) const;
    // Reads exactly n bytes or throws.
    void readExactly(std::uint64_t offset, void* buffer, std::size_t n) const;
    void writeAt(std::uint64_t offset, const void* data, std::size_t n);
    void truncate(std::uint64_t size);
    // Whether `path` names the very file this one has open (not another file
    // put there since).
    bool isAt(const std::filesystem::path& path) const;
    void sync();
    void close();

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// Text for an errno value, for messages.
std::string systemErrorText(int error);

// Finds an existing file whose name matches `name` in `directory` ignoring
// letter case; returns the exact match first. Empty path when none exists.
std::filesystem::path findIgnoringCase(const std::filesystem::path& directory,
                                       const std::string& name);

// Flushes a directory entry change (a rename) to disk.
void syncDirectory(const std::filesystem::path& directory);

}  // namespace xbase
