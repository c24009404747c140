#include "index_pages.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "byte_order.h"
#include "error.h"

namespace xbase::cdx {

using namespace bytes;

namespace {

// Roughly what a cached node costs beyond its own members.
constexpr std::size_t kNodeOverhead = 64;
// Pages read at once, and written at most in one go.
constexpr std::size_t kReadAheadPages = 16;
constexpr std::size_t kWriteRunPages = 128;

}  // namespace

PageCache::PageCache(File& file, bool writable, std::size_t budget)
    : file_(file), writable_(writable), budget_(budget) {
    end_ = (file_.size() + kPageSize - 1) / kPageSize * kPageSize;
}

void PageCache::damaged(const std::string& why) const {
    throw Error(Error::Kind::Format,
                "The index " + file_.path().string() + " is damaged (" + why + ")");
}

void PageCache::reserve(std::uint64_t offset, std::uint64_t length) {
    for (const auto& [offsetNode, node] : nodes_) {
        if (offsetNode < offset + length && offset < offsetNode + kPageSize) {
            damaged("a node overlaps a header");
        }
    }
    reserved_.emplace_back(offset, length);
}

Node& PageCache::get(std::uint32_t offset, int keyLength, char trailByte) {
    auto it = nodes_.find(offset);
    if (it == nodes_.end()) {
        if (offset % kPageSize != 0 || std::uint64_t(offset) + kPageSize > end_) {
            damaged("a node pointer leads outside the file");
        }
        if (!isPagePlace(offset)) damaged("a node pointer leads into a header");
        char page[kPageSize];
        readPage(offset, page);
        try {
            it = nodes_.emplace(offset, Node::decode(offset, page, keyLength, trailByte)).first;
        } catch (const Error& e) {
            if (e.kind() != Error::Kind::Format) throw;
            throw Error(Error::Kind::Format, file_.path().string() + ": " + e.what());
        }
        charge(it->second);
    } else if (it->second.keyLength != keyLength || it->second.trailByte != trailByte) {
        damaged("two tags share a node");
    }
    Node& node = it->second;
    node.lastUse = ++clock_;
    touched_.push_back(&node);
    return node;
}

Node& PageCache::create(bool leaf, int keyLength, char trailByte) {
    if (!writable_) throw Error(Error::Kind::State, "The index is open read-only");
    // A released page that a damaged pointer has led back into the cache is
    // in use again: never hand it out a second time.
    while (!free_.empty() && nodes_.count(free_.back()) != 0) free_.pop_back();
    std::uint32_t offset;
    if (!free_.empty()) {
        offset = free_.back();
        free_.pop_back();
        freeWritten_ = std::min(freeWritten_, free_.size());
    } else {
        if (end_ + kPageSize > 0xFFFFFFFEull) {
            throw Error(Error::Kind::Io,
                        "The index " + file_.path().string() + " would grow past 4 GB");
        }
        offset = static_cast<std::uint32_t>(end_);
        end_ += kPageSize;
    }
    Node& node = nodes_.emplace(offset, Node(offset, leaf, keyLength, trailByte)).first->second;
    node.dirty = node.changed = true;
    node.lastUse = ++clock_;
    touched_.push_back(&node);
    charge(node);
    return node;
}

bool PageCache::isPagePlace(std::uint64_t offset) const {
    if (offset % kPageSize != 0 || offset + kPageSize > end_) return false;
    for (const auto& [start, length] : reserved_) {
        if (offset < start + length && start < offset + kPageSize) return false;
    }
    return true;
}

void PageCache::adoptFreeList(std::uint32_t first) {
    std::vector<std::uint32_t> found;
    std::unordered_set<std::uint32_t> seen;
    for (std::uint32_t at = first; at != kNone;) {
        if (!isPagePlace(at) || nodes_.count(at) != 0 || !seen.insert(at).second ||
            found.size() >= pageLimit()) {
            return;
        }
        found.push_back(at);
        char next[4];
        file_.readExactly(at, next, sizeof next);
        at = readLe32(next);
    }
    // A stack: the file's first free page is the top, at the back.
    free_.assign(found.rbegin(), found.rend());
    freeWritten_ = free_.size();
}

std::uint32_t PageCache::writeFreeList() {
    // Pages pushed since the last write hold no link yet; those below are
    // linked as the file has them.
    freeWritten_ = std::min(freeWritten_, free_.size());
    for (std::size_t k = freeWritten_; k < free_.size(); ++k) {
        char page[kPageSize] = {};
        writeLe(page, k == 0 ? kNone : free_[k - 1], 4);
        file_.writeAt(free_[k], page, kPageSize);
        if (free_[k] < windowStart_ + window_.size() && windowStart_ <= free_[k]) window_.clear();
    }
    freeWritten_ = free_.size();
    return free_.empty() ? kNone : free_.back();
}

void PageCache::release(std::uint32_t offset) {
    auto it = nodes_.find(offset);
    if (it != nodes_.end()) {
        touched_.erase(std::remove(touched_.begin(), touched_.end(), &it->second), touched_.end());
        bytes_ -= it->second.charged;
        nodes_.erase(it);
    }
    free_.push_back(offset);
}

void PageCache::charge(Node& node) {
    const std::size_t size =
        sizeof(Node) + kNodeOverhead + node.keys.capacity() +
        sizeof(std::uint32_t) * (node.recNos.capacity() + node.children.capacity());
    bytes_ = bytes_ - node.charged + size;
    node.charged = size;
}

void PageCache::readPage(std::uint32_t offset, char* page) {
    if (offset < windowStart_ || offset + kPageSize > windowStart_ + window_.size()) {
        const std::uint64_t want = std::min<std::uint64_t>(kReadAheadPages * kPageSize, end_ - offset);
        window_.resize(want);
        const std::size_t got = file_.readAt(offset, window_.data(), want);
        if (got < kPageSize) {
            window_.clear();
            file_.readExactly(offset, page, kPageSize);  // reports the short file
            return;
        }
        window_.resize(got / kPageSize * kPageSize);
        windowStart_ = offset;
    }
    std::memcpy(page, window_.data() + (offset - windowStart_), kPageSize);
}

void PageCache::encodeInto(Node& node, char* page) {
    if (node.changed) {
        node.encode(page);
    } else {
        // Entries as stored, only the header anew.
        readPage(node.offset, page);
        writeLe(page, node.attributes, 2);
        writeLe(page + 4, node.left, 4);
        writeLe(page + 8, node.right, 4);
    }
}

void PageCache::writeBack(std::vector<Node*>& nodes) {
    std::sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) { return a->offset < b->offset; });
    std::vector<char> run;
    for (std::size_t i = 0; i < nodes.size();) {
        std::size_t j = i + 1;
        while (j < nodes.size() && j - i < kWriteRunPages &&
               nodes[j]->offset == nodes[j - 1]->offset + kPageSize) {
            ++j;
        }
        run.resize((j - i) * kPageSize);
        for (std::size_t k = i; k < j; ++k) encodeInto(*nodes[k], run.data() + (k - i) * kPageSize);
        const std::uint64_t start = nodes[i]->offset;
        file_.writeAt(start, run.data(), run.size());
        // What the window holds of those pages is out of date now.
        if (start < windowStart_ + window_.size() && windowStart_ < start + run.size()) {
            window_.clear();
        }
        for (std::size_t k = i; k < j; ++k) nodes[k]->dirty = nodes[k]->changed = false;
        i = j;
    }
}

void PageCache::flush() {
    std::vector<Node*> dirty;
    for (auto& [offset, node] : nodes_) {
        if (node.dirty) dirty.push_back(&node);
    }
    writeBack(dirty);
}

void PageCache::trim() {
    for (Node* node : touched_) charge(*node);
    touched_.clear();
    if (bytes_ <= budget_) return;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byAge;
    byAge.reserve(nodes_.size());
    for (const auto& [offset, node] : nodes_) byAge.emplace_back(node.lastUse, offset);
    std::sort(byAge.begin(), byAge.end());
    // Down to three quarters, so the next trims are a while off.
    std::vector<std::uint32_t> dropped;
    std::vector<Node*> dirty;
    std::size_t left = bytes_;
    for (const auto& [age, offset] : byAge) {
        if (left <= budget_ / 4 * 3) break;
        Node& node = nodes_.at(offset);
        if (node.dirty) dirty.push_back(&node);
        left -= node.charged;
        dropped.push_back(offset);
    }
    writeBack(dirty);
    for (std::uint32_t offset : dropped) {
        auto it = nodes_.find(offset);
        bytes_ -= it->second.charged;
        nodes_.erase(it);
    }
}

}  // namespace xbase::cdx
