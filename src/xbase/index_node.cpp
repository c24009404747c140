#include "index_node.h"

#include <algorithm>
#include <cstdlib>

namespace xbase::cdx {

Node::Node(std::uint32_t offset, bool leaf, int keyLength, char trailByte)
    : offset(offset), attributes(leaf ? kLeaf : 0), keyLength(keyLength), trailByte(trailByte) {}

Node Node::decode(std::uint32_t offset, const char* page, int keyLength, char trailByte) {
    const NodeHeader header = readHeader(page);
    Node node(offset, header.isLeaf(), keyLength, trailByte);
    node.attributes = header.attributes;
    node.left = header.left;
    node.right = header.right;
    if (header.isLeaf()) {
        decodeLeafKeys(page, keyLength, trailByte, node.keys, node.recNos);
        node.recount();
    } else {
        const std::vector<InteriorEntry> entries = decodeInterior(page, keyLength);
        node.keys.reserve(entries.size() * static_cast<std::size_t>(keyLength));
        for (const InteriorEntry& e : entries) {
            node.keys += e.key;
            node.recNos.push_back(e.recNo);
            node.children.push_back(e.child);
        }
    }
    return node;
}

void Node::encode(char* page) const {
    const NodeHeader header{attributes, static_cast<std::uint16_t>(size()), left, right};
    if (isLeaf()) {
        encodeLeafKeys(page, header, keys, recNos, keyLength, trailByte);
    } else {
        std::vector<InteriorEntry> entries;
        entries.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) {
            entries.push_back({std::string(key(i)), recNos[i], children[i]});
        }
        encodeInterior(page, header, entries, keyLength);
    }
}

std::size_t Node::stored(std::string_view previous, std::string_view key) const {
    return storedKeyBytes(previous, key, trailByte);
}

void Node::recount() {
    storedBytes = 0;
    maxRecNo = 0;
    if (!isLeaf()) return;
    storedBytes = storedKeyBytes(keys, std::size_t(keyLength), trailByte);
    for (std::uint32_t r : recNos) maxRecNo = std::max(maxRecNo, r);
}

bool Node::fits() const {
    if (!isLeaf()) return size() <= interiorCapacity(keyLength);
    return size() <= 0xFFFF && leafBytes() <= kLeafSpace;
}

std::size_t Node::leafBytes() const {
    return size() * leafEntryWidth(keyLength, maxRecNo) + storedBytes;
}

void Node::insert(std::size_t i, std::string_view key, std::uint32_t recNo, std::uint32_t child) {
    if (isLeaf()) {
        // Only the new key and the one after it change how they compress.
        const std::string_view previous = i == 0 ? std::string_view() : this->key(i - 1);
        storedBytes += stored(previous, key);
        if (i < size()) {
            const std::string_view next = this->key(i);
            storedBytes += stored(key, next);
            storedBytes -= stored(previous, next);
        }
        maxRecNo = std::max(maxRecNo, recNo);
    } else {
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), child);
    }
    keys.insert(i * std::size_t(keyLength), key);
    recNos.insert(recNos.begin() + static_cast<std::ptrdiff_t>(i), recNo);
}

void Node::erase(std::size_t i) {
    const std::uint32_t recNo = recNos[i];
    if (isLeaf()) {
        const std::string_view previous = i == 0 ? std::string_view() : key(i - 1);
        storedBytes -= stored(previous, key(i));
        if (i + 1 < size()) {
            const std::string_view next = key(i + 1);
            storedBytes -= stored(key(i), next);
            storedBytes += stored(previous, next);
        }
    } else {
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    }
    keys.erase(i * std::size_t(keyLength), std::size_t(keyLength));
    recNos.erase(recNos.begin() + static_cast<std::ptrdiff_t>(i));
    if (isLeaf() && recNo == maxRecNo) {
        maxRecNo = 0;
        for (std::uint32_t r : recNos) maxRecNo = std::max(maxRecNo, r);
    }
}

void Node::setEntry(std::size_t i, std::string_view key, std::uint32_t recNo) {
    keys.replace(i * std::size_t(keyLength), std::size_t(keyLength), key);
    recNos[i] = recNo;
}

void Node::assignRange(const Node& source, std::size_t from, std::size_t to) {
    const auto width = static_cast<std::size_t>(keyLength);
    keys.assign(source.keys, from * width, (to - from) * width);
    recNos.assign(source.recNos.begin() + static_cast<std::ptrdiff_t>(from),
                  source.recNos.begin() + static_cast<std::ptrdiff_t>(to));
    if (isLeaf()) {
        children.clear();
    } else {
        children.assign(source.children.begin() + static_cast<std::ptrdiff_t>(from),
                        source.children.begin() + static_cast<std::ptrdiff_t>(to));
    }
    recount();
}

void Node::assignEntries(std::string newKeys, std::vector<std::uint32_t> newRecNos) {
    keys = std::move(newKeys);
    recNos = std::move(newRecNos);
    recount();
}

void Node::truncate(std::size_t count) {
    keys.resize(count * std::size_t(keyLength));
    recNos.resize(count);
    if (!isLeaf()) children.resize(count);
    recount();
}

void Node::becomeEmptyLeaf() {
    attributes = static_cast<std::uint16_t>(attributes | kLeaf);
    keys.clear();
    recNos.clear();
    children.clear();
    recount();
}

std::vector<std::size_t> Node::cuts(bool fillLeft) const {
    return isLeaf() ? leafCuts(fillLeft) : interiorCuts(fillLeft);
}

std::vector<std::size_t> Node::interiorCuts(bool fillLeft) const {
    const std::size_t capacity = interiorCapacity(keyLength);
    const std::size_t n = size();
    if (n <= capacity) return {};
    if (n <= 2 * capacity) return {fillLeft ? capacity : (n + 1) / 2};
    std::vector<std::size_t> out;
    for (std::size_t at = capacity; at < n; at += capacity) out.push_back(at);
    return out;
}

std::vector<std::size_t> Node::leafCuts(bool fillLeft) const {
    const std::size_t n = size();
    if (fits() || n < 2) return {};
    // A part starting at `a` stores its first key whole; the others as
    // compressed against their predecessor.
    std::vector<std::size_t> whole(n), linked(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        whole[i] = stored({}, key(i));
        linked[i + 1] = linked[i] + (i == 0 ? 0 : stored(key(i - 1), key(i)));
    }
    auto bytes = [&](std::size_t a, std::size_t b, std::uint32_t maxRec) {
        return whole[a] + (linked[b] - linked[a + 1]) + (b - a) * leafEntryWidth(keyLength, maxRec);
    };
    std::vector<std::uint32_t> maxBefore(n + 1, 0), maxFrom(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) maxBefore[i + 1] = std::max(maxBefore[i], recNos[i]);
    for (std::size_t i = n; i-- > 0;) maxFrom[i] = std::max(maxFrom[i + 1], recNos[i]);

    std::size_t best = 0, bestGap = 0;
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t l = bytes(0, k, maxBefore[k]), r = bytes(k, n, maxFrom[k]);
        if (l > kLeafSpace || r > kLeafSpace) continue;
        const std::size_t gap = l > r ? l - r : r - l;
        if (best == 0 || fillLeft || gap < bestGap) {
            best = k;
            bestGap = gap;
        }
    }
    if (best != 0) return {best};

    // No two parts hold them: as many full parts as it takes (one key
    // always fits a page).
    std::vector<std::size_t> out;
    for (std::size_t a = 0; a < n;) {
        std::size_t b = a + 1;
        std::uint32_t maxRec = recNos[a];
        while (b < n && bytes(a, b + 1, std::max(maxRec, recNos[b])) <= kLeafSpace) {
            maxRec = std::max(maxRec, recNos[b]);
            ++b;
        }
        if (b < n) out.push_back(b);
        a = b;
    }
    return out;
}

}  // namespace xbase::cdx
