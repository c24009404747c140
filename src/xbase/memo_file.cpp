#include "memo_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "byte_order.h"
#include "error.h"

namespace xbase {

using namespace bytes;
namespace {

// Memos larger than this are taken as damage, not data.
constexpr std::uint64_t kMaxMemoLength = 256u << 20;

[[noreturn]] void damaged(const File& file, const std::string& why) {
    throw Error(Error::Kind::Format,
                "The memo file " + file.path().string() + " is damaged (" + why + ")");
}

// A memo's bytes must lie in the file: a reference or a stored length that
// says otherwise is damage, never a reason to read (or allocate) more.
void requireInFile(const File& file, std::uint32_t block, std::uint64_t end,
                   std::uint64_t fileSize) {
    if (end > fileSize) {
        damaged(file,
                "the memo in block " + std::to_string(block) + " runs past the end of the file");
    }
}

// FoxPro memo file: a 512-byte header (next free block and block size, both
// big-endian), then blocks; each memo starts with an 8-byte block header
// (type and length, big-endian).
class FptFile final : public MemoFile {
public:
    FptFile(File file, bool writable) : file_(std::move(file)), writable_(writable) {
        unsigned char header[8] = {};
        if (file_.readAt(0, header, sizeof header) < sizeof header) damaged(file_, "too short");
        blockSize_ = (std::uint32_t(header[6]) << 8) | header[7];
        if (blockSize_ == 0) damaged(file_, "its block size is 0");
        // The header's next free block lags behind after a crash, but never
        // points into the header itself.
        const std::uint64_t headerNextFree = readBe32(header);
        if (headerNextFree * blockSize_ < 512) {
            damaged(file_, "its next free block " + std::to_string(headerNextFree) +
                               " lies inside its header at a block size of " +
                               std::to_string(blockSize_));
        }
        std::uint64_t fileSize = file_.size();
        fileEnd_ = fileSize;
        std::uint64_t firstBlock = (512 + blockSize_ - 1) / blockSize_;
        // New blocks go after everything in the file: after a crash the
        // header can lag behind the blocks written, and a damaged header can
        // point far past the end.
        std::uint64_t bySize = (fileSize + blockSize_ - 1) / blockSize_;
        nextFree_ = std::max(firstBlock, bySize);
    }

    static std::unique_ptr<MemoFile> create(const std::filesystem::path& path,
                                            std::uint32_t blockSize) {
        File file(path, File::Mode::CreateNew);
        std::vector<unsigned char> header(512, 0);
        std::uint32_t next = (512 + blockSize - 1) / blockSize;
        writeBe32(header.data(), next);
        header[6] = static_cast<unsigned char>(blockSize >> 8);
        header[7] = static_cast<unsigned char>(blockSize);
        file.writeAt(0, header.data(), header.size());
        return std::make_unique<FptFile>(std::move(file), true);
    }

    Kind kind() const override { return Kind::Fpt; }
    const std::filesystem::path& path() const override { return file_.path(); }
    std::uint32_t blockSize() const override { return blockSize_; }

    std::string read(std::uint32_t block) const override {
        if (block == 0) return {};
        std::uint64_t offset = std::uint64_t(block) * blockSize_;
        if (offset < 512) {
            damaged(file_, "memo block " + std::to_string(block) + " lies inside its header");
        }
        requireInFile(file_, block, offset + 8, endOfData());
        unsigned char head[8];
        if (readBytes(offset, head, 8) < 8) return {};
        std::uint64_t length = readBe32(head + 4);
        requireInFile(file_, block, offset + 8 + length, endOfData());
        length = std::min(length, kMaxMemoLength);
        std::string text(length, '\0');
        text.resize(readBytes(offset + 8, text.data(), length));
        return text;
    }

    std::uint32_t write(std::uint32_t oldBlock, std::string_view text) override {
        requireWritable();
        if (text.empty()) return 0;
        if (text.size() > kMaxMemoLength) {
            throw Error(Error::Kind::Field, "A memo text of more than 256 MB cannot be stored");
        }
        std::uint64_t need = blocksFor(text.size());
        std::uint64_t block = 0;
        if (fitsInPlace(oldBlock, need)) {
            block = oldBlock;
        } else {
            block = nextFree_;
            if (block + need > 0xFFFFFFFFull) {
                throw Error(Error::Kind::Io, "The memo file " + path().string() + " is full");
            }
            nextFree_ += need;
        }
        std::vector<char> data(need * blockSize_, '\0');
        unsigned char head[8];
        writeBe32(head, 1);  // text memo
        writeBe32(head + 4, static_cast<std::uint32_t>(text.size()));
        std::memcpy(data.data(), head, 8);
        std::memcpy(data.data() + 8, text.data(), text.size());
        writeBytes(block * blockSize_, data.data(), data.size());
        return static_cast<std::uint32_t>(block);
    }

    void flush() override {
        if (!writable_) return;
        flushPending();
        unsigned char head[4];
        writeBe32(head, static_cast<std::uint32_t>(nextFree_));
        file_.writeAt(0, head, 4);
    }

    void sync() override { file_.sync(); }

    void clear() override {
        requireWritable();
        pending_.clear();
        file_.truncate(512);
        fileEnd_ = 512;
        nextFree_ = (512 + blockSize_ - 1) / blockSize_;
        flush();
    }

private:
    std::uint64_t blocksFor(std::uint64_t length) const {
        return (length + 8 + blockSize_ - 1) / blockSize_;
    }

    // An old memo's blocks are reused only when its header is sound, so a
    // damaged length can never make us overwrite a neighbour.
    bool fitsInPlace(std::uint32_t block, std::uint64_t need) const {
        std::uint64_t offset = std::uint64_t(block) * blockSize_;
        if (block == 0 || offset < 512) return false;
        unsigned char head[8];
        if (readBytes(offset, head, 8) < 8) return false;
        std::uint64_t length = readBe32(head + 4);
        if (offset + 8 + length > endOfData()) return false;
        return blocksFor(length) >= need;
    }

    void requireWritable() const {
        if (!writable_) {
            throw Error(Error::Kind::State, "The memo file " + path().string() + " is read only");
        }
    }

    std::uint64_t endOfData() const { return fileEnd_ + pending_.size(); }

    // Blocks appended at the end of the file are gathered and written in
    // large pieces; everything else goes straight to the file.
    void writeBytes(std::uint64_t offset, const char* data, std::size_t n) {
        if (offset == endOfData()) {
            pending_.insert(pending_.end(), data, data + n);
            if (pending_.size() >= kPendingLimit) flushPending();
            return;
        }
        flushPending();
        file_.writeAt(offset, data, n);
        fileEnd_ = std::max<std::uint64_t>(fileEnd_, offset + n);
    }

    std::size_t readBytes(std::uint64_t offset, void* out, std::size_t n) const {
        if (offset >= fileEnd_ && offset < endOfData()) {
            std::size_t from = offset - fileEnd_;
            std::size_t take = std::min(n, pending_.size() - from);
            std::memcpy(out, pending_.data() + from, take);
            return take;
        }
        std::size_t got = file_.readAt(offset, out, n);
        if (got < n && offset + got == fileEnd_ && !pending_.empty()) {
            std::size_t take = std::min(n - got, pending_.size());
            std::memcpy(static_cast<char*>(out) + got, pending_.data(), take);
            got += take;
        }
        return got;
    }

    void flushPending() {
        if (pending_.empty()) return;
        file_.writeAt(fileEnd_, pending_.data(), pending_.size());
        fileEnd_ += pending_.size();
        pending_.clear();
    }

    static constexpr std::size_t kPendingLimit = 1u << 20;

    File file_;
    bool writable_;
    std::uint32_t blockSize_ = 64;
    std::uint64_t nextFree_ = 8;
    std::uint64_t fileEnd_ = 0;
    std::vector<char> pending_;
};

// dBASE memo files, read only. dBASE III: 512-byte blocks, text ended by
// 0x1A. dBASE IV: block size in the header; each memo starts with
// FF FF 08 00 and a little-endian length that counts those 8 bytes.
class DbtFile final : public MemoFile {
public:
    DbtFile(File file, Kind kind) : file_(std::move(file)), kind_(kind) {
        fileSize_ = file_.size();
        if (kind_ == Kind::DbtIV) {
            unsigned char header[22] = {};
            if (file_.readAt(0, header, sizeof header) == sizeof header) {
                std::uint32_t size = header[20] | (std::uint32_t(header[21]) << 8);
                // dBASE IV keeps its block size here; 0 is left by writers of
                // the dBASE III layout, whose blocks are 512 bytes.
                if (size != 0 && (size < 64 || size % 64 != 0)) {
                    damaged(file_, "its block size is " + std::to_string(size));
                }
                if (size != 0) blockSize_ = size;
            }
        }
    }

    Kind kind() const override { return kind_; }
    const std::filesystem::path& path() const override { return file_.path(); }
    std::uint32_t blockSize() const override { return blockSize_; }

    std::string read(std::uint32_t block) const override {
        if (block == 0) return {};
        std::uint64_t offset = std::uint64_t(block) * blockSize_;
        requireInFile(file_, block, offset + 1, fileSize_);
        if (kind_ == Kind::DbtIV) {
            unsigned char head[8];
            if (file_.readAt(offset, head, 8) == 8 && head[0] == 0xFF && head[1] == 0xFF &&
                head[2] == 0x08 && head[3] == 0x00) {
                std::uint64_t length = readLe32(head + 4);
                length = length >= 8 ? length - 8 : 0;
                requireInFile(file_, block, offset + 8 + length, fileSize_);
                length = std::min(length, kMaxMemoLength);
                std::string text(length, '\0');
                text.resize(file_.readAt(offset + 8, text.data(), length));
                return text;
            }
        }
        return readUntilEndMark(offset);
    }

    std::uint32_t write(std::uint32_t, std::string_view) override {
        throw Error(Error::Kind::State,
                    "The dBASE memo file " + path().string() + " can only be read");
    }
    void flush() override {}
    void sync() override {}
    void clear() override { write(0, {}); }

private:
    std::string readUntilEndMark(std::uint64_t offset) const {
        std::string text;
        char chunk[512];
        while (offset < fileSize_ && text.size() < kMaxMemoLength) {
            std::size_t got = file_.readAt(offset, chunk, sizeof chunk);
            if (got == 0) break;
            const void* mark = std::memchr(chunk, 0x1A, got);
            if (mark) {
                text.append(chunk, static_cast<const char*>(mark) - chunk);
                break;
            }
            text.append(chunk, got);
            offset += got;
        }
        return text;
    }

    File file_;
    Kind kind_;
    std::uint32_t blockSize_ = 512;
    std::uint64_t fileSize_ = 0;
};

}  // namespace

std::unique_ptr<MemoFile> MemoFile::open(const std::filesystem::path& path, Kind kind,
                                         bool writable) {
    if (kind == Kind::Fpt) {
        File file(path, writable ? File::Mode::ReadWrite : File::Mode::ReadOnly);
        return std::make_unique<FptFile>(std::move(file), writable);
    }
    return std::make_unique<DbtFile>(File(path, File::Mode::ReadOnly), kind);
}

std::unique_ptr<MemoFile> MemoFile::createFpt(const std::filesystem::path& path,
                                              std::uint32_t blockSize) {
    return FptFile::create(path, blockSize);
}

}  // namespace xbase
