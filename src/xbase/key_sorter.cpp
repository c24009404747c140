#include "key_sorter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace xbase {
namespace {

// Below this many entries a comparison sort beats the radix passes.
constexpr std::size_t kRadixThreshold = 1024;
// Below this many entries the rest of the key is compared directly rather
// than eight bytes at a time.
constexpr std::size_t kCompareThreshold = 48;

std::uint64_t loadBigEndian(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint64_t(u[0]) << 56) | (std::uint64_t(u[1]) << 48) | (std::uint64_t(u[2]) << 40) |
           (std::uint64_t(u[3]) << 32) | (std::uint64_t(u[4]) << 24) | (std::uint64_t(u[5]) << 16) |
           (std::uint64_t(u[6]) << 8) | std::uint64_t(u[7]);
}

inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Asks for huge pages on a block big enough to hold one: a fault then
// brings in 2 MB instead of 4 KB. Only a hint; nothing is lost when refused.
void adviseHugePages(void* p, std::size_t bytes) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    if (bytes >= kHugePage) ::madvise(p, bytes, MADV_HUGEPAGE);
}

}  // namespace

BulkMemory::BulkMemory(std::size_t bytes) {
    if (bytes == 0) return;
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    adviseHugePages(p, bytes);
    data_ = static_cast<char*>(p);
    size_ = bytes;
}

void BulkMemory::resize(std::size_t bytes) {
    if (bytes == size_) return;
    if (!data_ || bytes == 0) {
        *this = BulkMemory(bytes);
        return;
    }
    void* p = ::mremap(data_, size_, bytes, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) throw std::bad_alloc();
    adviseHugePages(p, bytes);
    data_ = static_cast<char*>(p);
    size_ = bytes;
}

BulkMemory::~BulkMemory() {
    if (data_) ::munmap(data_, size_);
}

BulkMemory::BulkMemory(BulkMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

BulkMemory& BulkMemory::operator=(BulkMemory&& other) noexcept {
    if (this != &other) {
        if (data_) ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

KeySorter::Workspace::Workspace() = default;
KeySorter::Workspace::~Workspace() = default;
KeySorter::Workspace::Workspace(Workspace&&) noexcept = default;
KeySorter::Workspace& KeySorter::Workspace::operator=(Workspace&&) noexcept = default;

KeySorter::Slot* KeySorter::Workspace::reserve(std::size_t count) {
    const std::size_t bytes = std::max<std::size_t>(1, count) * sizeof(Slot);
    if (slots_.size() < bytes) {
        slots_ = BulkMemory();  // the old room goes before the new is taken
        scratch_ = BulkMemory();
        slots_ = BulkMemory(bytes);
        scratch_ = BulkMemory(bytes);
    }
    return reinterpret_cast<Slot*>(slots_.data());
}

std::size_t KeySorter::sortBytesPerEntry() {
    return 2 * sizeof(Slot);
}

KeySorter::KeySorter(int keyLength, std::size_t expectedCount)
    : keyLength_(keyLength),
      keyBytes_(static_cast<std::size_t>(keyLength)),
      ownRoom_(roomFor(keyLength, expectedCount)),
      room_(ownRoom_.data()),
      roomBytes_(ownRoom_.size()) {}

KeySorter::KeySorter(int keyLength, char* room, std::size_t roomBytes)
    : keyLength_(keyLength),
      keyBytes_(static_cast<std::size_t>(keyLength)),
      room_(room),
      roomBytes_(roomBytes) {
    if (!room_ || roomBytes_ < kPad) {
        ownRoom_ = BulkMemory(roomFor(keyLength, 1024));
        room_ = ownRoom_.data();
        roomBytes_ = ownRoom_.size();
    }
}

KeySorter::~KeySorter() = default;

void KeySorter::grow() {
    const std::size_t bytes = std::max(roomBytes_ * 2, roomFor(keyLength_, count_ + 1024));
    if (room_ == ownRoom_.data()) {
        ownRoom_.resize(bytes);
    } else {
        BulkMemory bigger(bytes);
        std::memcpy(bigger.data(), room_, count_ * keyBytes_);
        ownRoom_ = std::move(bigger);
    }
    room_ = ownRoom_.data();
    roomBytes_ = ownRoom_.size();
}

void KeySorter::keepRecordNumbers() {
    recNos_.reserve(count_ * 2);
    for (std::size_t i = 0; i < count_; ++i) {
        recNos_.push_back(firstRecNo_ + static_cast<std::uint32_t>(i));
    }
    consecutive_ = false;
}

std::uint64_t KeySorter::prefixAt(std::uint32_t index, std::size_t depth) const {
    const std::uint64_t v = loadBigEndian(room_ + std::size_t(index) * keyBytes_ + depth);
    const std::size_t left = keyBytes_ - depth;
    return left >= 8 ? v : v & ~(~std::uint64_t(0) >> (8 * left));
}

bool KeySorter::recNoLess(std::uint32_t a, std::uint32_t b) const {
    if (increasing_) return a < b;
    return recNos_[a] != recNos_[b] ? recNos_[a] < recNos_[b] : a < b;
}

// Whole-order comparison of two entries whose keys agree before `depth`.
bool KeySorter::lessFrom(const Slot& a, const Slot& b, std::size_t depth) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (depth + 8 < keyBytes_) {
        const int c = std::memcmp(room_ + std::size_t(a.index) * keyBytes_ + depth + 8,
                                  room_ + std::size_t(b.index) * keyBytes_ + depth + 8,
                                  keyBytes_ - depth - 8);
        if (c != 0) return c < 0;
    }
    return recNoLess(a.index, b.index);
}

// Equal keys: by record number.
void KeySorter::sortEqualKeys(Slot* slots, std::size_t n) const {
    if (increasing_) return;  // already in the order added
    std::sort(slots, slots + n,
              [this](const Slot& a, const Slot& b) { return recNoLess(a.index, b.index); });
}

// Sorts slots whose keys agree before `depth` and whose prefixes hold the
// key bytes from `depth`: by prefix (stable, so ties stay in the order
// added), then each run of equal prefixes by the next eight bytes.
void KeySorter::sortRange(Slot* slots, Slot* scratch, std::size_t n, std::size_t depth) const {
    if (n < 2) return;
    if (n < kCompareThreshold) {
        std::sort(slots, slots + n,
                  [this, depth](const Slot& a, const Slot& b) { return lessFrom(a, b, depth); });
        return;
    }
    if (n < kRadixThreshold) {
        std::sort(slots, slots + n, [](const Slot& a, const Slot& b) {
            return a.prefix != b.prefix ? a.prefix < b.prefix : a.index < b.index;
        });
    } else {
        // Least significant byte first; a byte that is the same throughout
        // needs no pass.
        std::array<std::array<std::size_t, 256>, 8> counts{};
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t p = slots[i].prefix;
            for (int b = 0; b < 8; ++b) ++counts[b][(p >> (8 * b)) & 0xFF];
        }
        Slot* from = slots;
        Slot* to = scratch;
        for (int b = 0; b < 8; ++b) {
            auto& count = counts[b];
            if (count[(from[0].prefix >> (8 * b)) & 0xFF] == n) continue;
            std::size_t sum = 0;
            for (std::size_t& c : count) {
                const std::size_t here = c;
                c = sum;
                sum += here;
            }
            for (std::size_t i = 0; i < n; ++i) {
                to[count[(from[i].prefix >> (8 * b)) & 0xFF]++] = from[i];
            }
            std::swap(from, to);
        }
        if (from != slots) std::memcpy(slots, from, n * sizeof(Slot));
    }
    const std::size_t next = depth + 8;
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && slots[end].prefix == slots[begin].prefix) ++end;
        if (end - begin > 1) {
            if (next >= keyBytes_) {
                sortEqualKeys(slots + begin, end - begin);
            } else {
                // The keys lie scattered: ask for them a little ahead.
                constexpr std::size_t kAhead = 16;
                for (std::size_t i = begin; i < end; ++i) {
                    if (i + kAhead < end) {
                        prefetch(room_ + std::size_t(slots[i + kAhead].index) * keyBytes_ + next);
                    }
                    slots[i].prefix = prefixAt(slots[i].index, next);
                }
                sortRange(slots + begin, scratch + begin, end - begin, next);
            }
        }
        begin = end;
    }
}

void KeySorter::sort() {
    ownWorkspace_ = std::make_unique<Workspace>();
    sort(*ownWorkspace_);
}

void KeySorter::sort(Workspace& workspace) {
    const std::size_t n = count_;
    Slot* slots = workspace.reserve(n);
    Slot* scratch = reinterpret_cast<Slot*>(workspace.scratch_.data());
    for (std::size_t i = 0; i < n; ++i) {
        slots[i] = {prefixAt(static_cast<std::uint32_t>(i), 0), static_cast<std::uint32_t>(i)};
    }
    sortRange(slots, scratch, n, 0);
    sorted_ = slots;
}

std::size_t KeySorter::memoryBytes() const {
    return ownRoom_.size() + recNos_.capacity() * 4 +
           (ownWorkspace_ ? ownWorkspace_->slots_.size() * 2 : 0);
}

}  // namespace xbase
