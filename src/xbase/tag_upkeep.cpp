// Keeping one tag's B-tree in shape as single entries come and go: full
// nodes split (a split root gets a new root above it), emptied nodes leave
// their parent and the sibling chain, and each parent entry stays the
// greatest entry of its child.
#include "error.h"
#include "tag_tree.h"

namespace xbase::cdx {

void TagTree::insert(std::string_view key, std::uint32_t recNo) {
    Path& path = scratch_;  // reused: no allocation per call
    if (!descend({key, recNo, true}, path)) {
        Node& root = node(root_);
        root.becomeEmptyLeaf();
        pages_.markChanged(root);
        path = {{&root, 0}};
    }
    Node& leaf = *path.back().node;
    const std::size_t slot = path.back().index;
    if (slot < leaf.size() && leaf.key(slot) == key && leaf.recNos[slot] == recNo) return;
    // Keys arriving in order fill each leaf before the next is begun.
    const bool atEnd = slot == leaf.size() && leaf.right == kNone;
    leaf.insert(slot, key, recNo);
    pages_.markChanged(leaf);
    settle(path, atEnd);
}

bool TagTree::remove(std::string_view key, std::uint32_t recNo) {
    Path& path = scratch_;  // reused: no allocation per call
    if (!descend({key, recNo, true}, path)) return false;
    Node& leaf = *path.back().node;
    const std::size_t slot = path.back().index;
    if (slot >= leaf.size() || leaf.key(slot) != key || leaf.recNos[slot] != recNo) return false;
    leaf.erase(slot);
    pages_.markChanged(leaf);
    settle(path, false);
    return true;
}

void TagTree::apply(const std::vector<KeyChange>& changes) {
    Path& path = scratch_;
    for (std::size_t from = 0; from < changes.size();) {
        const KeyChange& first = changes[from];
        if (!descend({first.key, first.recNo, true}, path)) {
            Node& root = node(root_);
            root.becomeEmptyLeaf();
            pages_.markChanged(root);
            path = {{&root, 0}};
        }
        const std::size_t count = shareOfLeaf(changes, from, path);
        Node& leaf = *path.back().node;
        // Keys arriving in order after the last leaf fill it before the next is begun.
        const bool atEnd = path.back().index == leaf.size() && leaf.right == kNone;
        if (mergeIntoLeaf(leaf, changes.data() + from, count)) {
            pages_.markChanged(leaf);
            settle(path, atEnd);
        }
        from += count;
        pages_.trim();
    }
}

std::size_t TagTree::shareOfLeaf(const std::vector<KeyChange>& changes, std::size_t from,
                                 const Path& path) const {
    // The leaf holds the entries up to the parent entry the descent followed
    // (the lowest one that was not passed over as less than the probe);
    // without one it is the last leaf and takes everything.
    const Probe probe{changes[from].key, changes[from].recNo, true};
    for (std::size_t level = path.size() - 1; level-- > 0;) {
        const Node& n = *path[level].node;
        const std::size_t i = path[level].index;
        if (before(n, i, probe)) continue;
        const std::string_view boundKey = n.key(i);
        const std::uint32_t boundRecNo = n.recNos[i];
        std::size_t end = from + 1;
        while (end < changes.size()) {
            const int c = changes[end].key.compare(boundKey);
            if (c > 0 || (c == 0 && changes[end].recNo > boundRecNo)) break;
            ++end;
        }
        return end - from;
    }
    return changes.size() - from;
}

bool TagTree::mergeIntoLeaf(Node& leaf, const KeyChange* changes, std::size_t count) {
    const auto width = static_cast<std::size_t>(keyLength_);
    std::string keys;
    std::vector<std::uint32_t> recNos;
    keys.reserve(leaf.keys.size() + count * width);
    recNos.reserve(leaf.size() + count);
    bool changed = false;
    std::size_t i = 0, j = 0;
    while (i < leaf.size() || j < count) {
        int c = 1;  // < 0: the leaf's entry comes first, > 0: the change's
        if (i == leaf.size()) {
            c = 1;
        } else if (j == count) {
            c = -1;
        } else if ((c = leaf.key(i).compare(changes[j].key)) == 0) {
            c = leaf.recNos[i] < changes[j].recNo ? -1 : (leaf.recNos[i] > changes[j].recNo);
        }
        if (c < 0) {
            keys.append(leaf.key(i));
            recNos.push_back(leaf.recNos[i++]);
            continue;
        }
        const KeyChange& change = changes[j++];
        if (change.insert) {
            keys.append(change.key);
            recNos.push_back(change.recNo);
        }
        if (c == 0) {
            ++i;  // the entry is kept (as the insert) or dropped
            changed = changed || !change.insert;
        } else {
            changed = changed || change.insert;
        }
    }
    if (!changed) return false;
    leaf.assignEntries(std::move(keys), std::move(recNos));
    return true;
}

// Works up from the leaf of `path`, whose entries changed, for as long as
// each level changes the one above it.
void TagTree::settle(Path& path, bool fillLeft) {
    for (std::size_t level = path.size(); level-- > 0;) {
        Node& n = *path[level].node;
        Node* parent = level > 0 ? path[level - 1].node : nullptr;
        const std::size_t index = level > 0 ? path[level - 1].index : 0;
        if (parent && index >= parent->size()) {
            throw Error(Error::Kind::State, "An index path is out of date");
        }
        if (!n.fits()) {
            const bool parentAtEnd =
                parent && index + 1 == parent->size() && parent->right == kNone;
            split(path, level, fillLeft);
            fillLeft = fillLeft && parentAtEnd;
            continue;
        }
        if (!parent) {
            if (n.size() == 0 && !n.isLeaf()) {
                n.becomeEmptyLeaf();
                pages_.markChanged(n);
            }
            return;
        }
        if (n.size() == 0) {
            unlink(n);
            const std::uint32_t emptied = n.offset;
            parent->erase(index);
            pages_.markChanged(*parent);
            pages_.release(emptied);
            continue;
        }
        if (joinSibling(path, level)) continue;
        if (parent->key(index) == n.lastKey() && parent->recNos[index] == n.recNos.back()) return;
        parent->setEntry(index, n.lastKey(), n.recNos.back());
        pages_.markChanged(*parent);
    }
}

// Cuts the node at `level` into parts that fit, the first staying on its
// page, and enters the new parts in the parent (or a new root).
void TagTree::split(Path& path, std::size_t level, bool fillLeft) {
    Node& n = *path[level].node;
    const std::vector<std::size_t> cuts = n.cuts(fillLeft);
    if (cuts.empty()) throw Error(Error::Kind::State, "An index node cannot be split");
    // The right neighbour first, so damage shows before anything changes.
    Node* right = n.right != kNone ? &sibling(n.right, n.isLeaf()) : nullptr;
    if (right == &n) pages_.damaged("a node is its own sibling");

    std::vector<std::uint32_t> parts{n.offset};
    for (std::size_t j = 0; j < cuts.size(); ++j) {
        const std::size_t to = j + 1 < cuts.size() ? cuts[j + 1] : n.size();
        Node& part = pages_.create(n.isLeaf(), keyLength_, trailByte_);
        part.attributes = static_cast<std::uint16_t>(n.attributes & ~kRoot);
        part.assignRange(n, cuts[j], to);
        part.left = parts.back();
        parts.push_back(part.offset);
    }
    for (std::size_t j = 0; j + 1 < parts.size(); ++j) node(parts[j]).right = parts[j + 1];
    Node& lastPart = node(parts.back());
    lastPart.right = right ? right->offset : kNone;
    if (right) {
        right->left = lastPart.offset;
        pages_.markDirty(*right);
    }
    n.truncate(cuts.front());
    pages_.markChanged(n);

    if (level == 0) {
        growRoot(parts, fillLeft);
        return;
    }
    Node& parent = *path[level - 1].node;
    const std::size_t index = path[level - 1].index;
    parent.setEntry(index, n.lastKey(), n.recNos.back());
    for (std::size_t j = 1; j < parts.size(); ++j) {
        const Node& part = node(parts[j]);
        parent.insert(index + j, part.lastKey(), part.recNos.back(), part.offset);
    }
    pages_.markChanged(parent);
}

void TagTree::growRoot(const std::vector<std::uint32_t>& parts, bool fillLeft) {
    Node& oldRoot = node(parts.front());
    Node& root = pages_.create(false, keyLength_, trailByte_);
    root.attributes = kRoot;
    for (std::uint32_t offset : parts) {
        const Node& part = node(offset);
        root.insert(root.size(), part.lastKey(), part.recNos.back(), offset);
    }
    oldRoot.attributes = static_cast<std::uint16_t>(oldRoot.attributes & ~kRoot);
    pages_.markChanged(oldRoot);
    root_ = root.offset;
    rootMoved_ = true;
    if (!root.fits()) {
        Path path{{&root, 0}};
        split(path, 0, fillLeft);
    }
}

bool TagTree::joinSibling(Path& path, std::size_t level) {
    Node& n = *path[level].node;
    if (!n.isLeaf() || n.size() == 0 || n.leafBytes() >= kLeafSpace / 2 || level == 0) return false;
    Node& parent = *path[level - 1].node;
    const std::size_t index = path[level - 1].index;
    const bool intoRight = index + 1 < parent.size();
    if (!intoRight && index == 0) return false;
    Node& other = node(parent.children[intoRight ? index + 1 : index - 1]);
    // Only a neighbour the sibling chain agrees on; other shapes are left be.
    if (!other.isLeaf() || other.offset != (intoRight ? n.right : n.left)) return false;
    const Node& first = intoRight ? n : other;
    const Node& second = intoRight ? other : n;
    std::string keys = first.keys + second.keys;
    const std::uint32_t maxRecNo = std::max(first.maxRecNo, second.maxRecNo);
    const std::size_t count = first.size() + second.size();
    if (count * leafEntryWidth(keyLength_, maxRecNo) +
            storedKeyBytes(keys, std::size_t(keyLength_), trailByte_) > kLeafSpace) {
        return false;
    }
    std::vector<std::uint32_t> recNos = first.recNos;
    recNos.insert(recNos.end(), second.recNos.begin(), second.recNos.end());
    other.assignEntries(std::move(keys), std::move(recNos));
    pages_.markChanged(other);
    unlink(n);
    parent.erase(index);
    if (!intoRight) parent.setEntry(index - 1, other.lastKey(), other.recNos.back());
    pages_.markChanged(parent);
    pages_.release(n.offset);
    return true;
}

void TagTree::unlink(Node& n) {
    Node* left = n.left != kNone ? &sibling(n.left, n.isLeaf()) : nullptr;
    Node* right = n.right != kNone ? &sibling(n.right, n.isLeaf()) : nullptr;
    if (left == &n || right == &n) pages_.damaged("a node is its own sibling");
    if (left) {
        left->right = n.right;
        pages_.markDirty(*left);
    }
    if (right) {
        right->left = n.left;
        pages_.markDirty(*right);
    }
}

}  // namespace xbase::cdx
