#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace xbase {

// A large block of memory taken straight from the system: not filled
// beforehand, and in huge pages where the system has them, so filling a few
// hundred megabytes of keys costs few page faults.
class BulkMemory {
public:
    BulkMemory() = default;
    explicit BulkMemory(std::size_t bytes);
    ~BulkMemory();
    BulkMemory(BulkMemory&& other) noexcept;
    BulkMemory& operator=(BulkMemory&& other) noexcept;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Grows or shrinks the block, keeping its bytes (it may move); bytes
    // gained read as zero.
    void resize(std::size_t bytes);

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Gathers the (key, record number) entries of one tag and sorts them by key,
// equal keys by record number, for a bulk build. Keys are held back to back;
// record numbers added one after another (as a scan adds them) take no room.
class KeySorter {
    // Eight key bytes from some depth as a big-endian number, so most
    // comparisons are one integer compare; the entry's index breaks ties.
    struct Slot {
        std::uint64_t prefix;
        std::uint32_t index;
    };

public:
    // Working room for sorting. A thread that sorts many tags keeps one, so
    // its memory is taken once.
    class Workspace {
    public:
        Workspace();
        ~Workspace();
        Workspace(Workspace&&) noexcept;
        Workspace& operator=(Workspace&&) noexcept;

    private:
        friend class KeySorter;
        Slot* reserve(std::size_t count);
        BulkMemory slots_, scratch_;
    };

    explicit KeySorter(int keyLength, std::size_t expectedCount = 0);
    // Gathers keys in memory the caller lends (and keeps), so one block can
    // serve one group of tags after another; more is taken only if the
    // entries outgrow it.
    KeySorter(int keyLength, char* room, std::size_t roomBytes);
    ~KeySorter();
    // Bytes of room that `count` entries need.
    static std::size_t roomFor(int keyLength, std::size_t count) {
        return std::size_t(keyLength) * count + kPad;
    }

    // Room for one entry's key (keyLength bytes) for this record number.
    char* add(std::uint32_t recNo) {
        if (consecutive_ && recNo != firstRecNo_ + count_) {
            if (count_ == 0) {
                firstRecNo_ = recNo;
            } else {
                keepRecordNumbers();
            }
        }
        if (!consecutive_) {
            if (recNo < recNos_.back()) increasing_ = false;
            recNos_.push_back(recNo);
        }
        const std::size_t at = count_ * keyBytes_;
        if (at + keyBytes_ + kPad > roomBytes_) grow();
        ++count_;
        return room_ + at;
    }
    // Sorts the entries in working room of its own.
    void sort();
    // Sorts in the given working room; the order is read from there, so the
    // entries stay readable only until the workspace sorts again.
    void sort(Workspace& workspace);

    std::size_t size() const { return count_; }
    int keyLength() const { return keyLength_; }
    // The i-th entry in sorted order (valid after sort()).
    std::string_view key(std::size_t i) const {
        return {room_ + std::size_t(indexAt(i)) * keyBytes_, keyBytes_};
    }
    std::uint32_t recNo(std::size_t i) const {
        return consecutive_ ? firstRecNo_ + indexAt(i) : recNos_[indexAt(i)];
    }
    std::size_t memoryBytes() const;
    // Bytes an entry costs while gathered, when record numbers come one after
    // another.
    static std::size_t bytesPerEntry(int keyLength) { return std::size_t(keyLength); }
    // Bytes per entry a workspace holds.
    static std::size_t sortBytesPerEntry();

private:
    // Keys are padded so that an eight-byte read at any key offset stays inside.
    static constexpr std::size_t kPad = 8;

    std::uint32_t indexAt(std::size_t i) const { return sorted_[i].index; }
    void grow();
    void keepRecordNumbers();
    std::uint64_t prefixAt(std::uint32_t index, std::size_t depth) const;
    bool lessFrom(const Slot& a, const Slot& b, std::size_t depth) const;
    bool recNoLess(std::uint32_t a, std::uint32_t b) const;
    void sortRange(Slot* slots, Slot* scratch, std::size_t n, std::size_t depth) const;
    void sortEqualKeys(Slot* slots, std::size_t n) const;

    int keyLength_;
    std::size_t keyBytes_;
    BulkMemory ownRoom_;
    char* room_;  // count_ keys in the order added, then room
    std::size_t roomBytes_;
    std::size_t count_ = 0;
    // While record numbers arrive one after another only the first is kept.
    bool consecutive_ = true;
    bool increasing_ = true;
    std::uint32_t firstRecNo_ = 0;
    std::vector<std::uint32_t> recNos_;
    const Slot* sorted_ = nullptr;  // the sorted order, in a workspace
    std::unique_ptr<Workspace> ownWorkspace_;
};

}  // namespace xbase
