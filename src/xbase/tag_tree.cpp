#include "tag_tree.h"

#include <algorithm>

#include "error.h"

namespace xbase::cdx {

TagTree::TagTree(PageCache& pages, std::uint32_t root, int keyLength, char trailByte)
    : pages_(pages), root_(root), keyLength_(keyLength), trailByte_(trailByte) {}

void TagTree::checkRoot() {
    node(root_);
}

Node& TagTree::sibling(std::uint32_t offset, bool leaf) {
    if (offset == root_) pages_.damaged("a sibling pointer leads to the root");
    Node& n = node(offset);
    if (n.isLeaf() != leaf) pages_.damaged("a sibling pointer leads to another level");
    return n;
}

bool TagTree::before(const Node& n, std::size_t i, const Probe& probe) {
    const std::string_view key = n.key(i);
    if (!probe.wholeEntry) return key.substr(0, probe.key.size()) < probe.key;
    const int c = key.compare(probe.key);
    return c < 0 || (c == 0 && n.recNos[i] < probe.recNo);
}

std::size_t TagTree::lowerBound(const Node& n, const Probe& probe) {
    std::size_t low = 0, high = n.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (before(n, mid, probe)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

int TagTree::compare(const Entry& a, const Entry& b) {
    if (const int c = a.key.compare(b.key); c != 0) return c;
    return a.recNo < b.recNo ? -1 : (a.recNo > b.recNo ? 1 : 0);
}

bool TagTree::descend(const Probe& probe, Path& path) {
    path.clear();
    std::uint32_t offset = root_;
    for (std::size_t depth = 0; depth < kMaxDepth; ++depth) {
        for (const Step& step : path) {
            if (step.node->offset == offset) pages_.damaged("a node is its own descendant");
        }
        Node& n = node(offset);
        std::size_t i = lowerBound(n, probe);
        if (n.isLeaf()) {
            path.push_back({&n, i});
            return true;
        }
        if (n.size() == 0) {
            if (depth > 0) pages_.damaged("an empty interior node");
            path.push_back({&n, 0});
            return false;
        }
        if (i == n.size()) i = n.size() - 1;
        path.push_back({&n, i});
        offset = n.children[i];
    }
    pages_.damaged("the tree is too deep");
}

std::optional<TagTree::Position> TagTree::edge(bool wantLast) {
    std::uint32_t offset = root_;
    for (std::size_t depth = 0; depth < kMaxDepth; ++depth) {
        Node& n = node(offset);
        if (n.isLeaf()) return wantLast ? lastFrom(offset) : settleForward({offset, 0});
        if (n.size() == 0) {
            if (depth > 0) pages_.damaged("an empty interior node");
            return std::nullopt;
        }
        offset = wantLast ? n.children.back() : n.children.front();
    }
    pages_.damaged("the tree is too deep");
}

std::optional<TagTree::Position> TagTree::settleForward(Position at) {
    std::uint64_t steps = 0;
    for (;;) {
        Node& n = node(at.leaf);
        if (at.slot < n.size()) return at;
        if (n.right == kNone) return std::nullopt;
        if (++steps > pages_.pageLimit()) pages_.damaged("the leaves' sibling pointers loop");
        sibling(n.right, true);
        at = {n.right, 0};
    }
}

std::optional<TagTree::Position> TagTree::lastFrom(std::uint32_t leaf) {
    std::uint64_t steps = 0;
    for (;;) {
        Node& n = node(leaf);
        if (n.size() > 0) return Position{leaf, n.size() - 1};
        if (n.left == kNone) return std::nullopt;
        if (++steps > pages_.pageLimit()) pages_.damaged("the leaves' sibling pointers loop");
        sibling(n.left, true);
        leaf = n.left;
    }
}

std::optional<TagTree::Position> TagTree::first() {
    return edge(false);
}

std::optional<TagTree::Position> TagTree::last() {
    return edge(true);
}

std::optional<TagTree::Position> TagTree::seek(std::string_view prefix) {
    Path& path = scratch_;  // reused: no allocation per call
    if (!descend({prefix, 0, false}, path)) return std::nullopt;
    return settleForward({path.back().node->offset, path.back().index});
}

std::optional<TagTree::Position> TagTree::seekEntry(std::string_view key, std::uint32_t recNo) {
    Path& path = scratch_;  // reused: no allocation per call
    if (!descend({key, recNo, true}, path)) return std::nullopt;
    return settleForward({path.back().node->offset, path.back().index});
}

double TagTree::shareBefore(std::string_view key, std::uint32_t recNo) {
    Path& path = scratch_;
    if (!descend({key, recNo, true}, path)) return 0;
    // Near the root the children differ most in size (the last is often part
    // filled): there each child counts by its own entries. Further down,
    // the children of a node count alike.
    constexpr std::size_t kWeightedLevels = 2;
    const std::vector<Step> steps(path.begin(), path.end());  // node() may not disturb them
    double share = 0, width = 1;
    for (std::size_t level = 0; level < steps.size(); ++level) {
        const Node& n = *steps[level].node;
        const std::size_t size = std::max<std::size_t>(n.size(), 1);
        const std::size_t index = std::min(steps[level].index, size);
        if (!n.isLeaf() && level < kWeightedLevels && n.size() > 1) {
            std::vector<double> weights;
            for (std::uint32_t child : n.children) {
                weights.push_back(static_cast<double>(std::max<std::size_t>(node(child).size(), 1)));
            }
            double total = 0, before = 0;
            for (std::size_t j = 0; j < weights.size(); ++j) {
                total += weights[j];
                if (j < index) before += weights[j];
            }
            share += width * before / total;
            width *= weights[std::min(index, weights.size() - 1)] / total;
        } else {
            share += width * static_cast<double>(index) / static_cast<double>(size);
            width /= static_cast<double>(size);
        }
    }
    return std::min(share, 1.0);
}

TagTree::Entry TagTree::entry(Position at) {
    const Node& n = node(at.leaf);
    if (!n.isLeaf() || at.slot >= n.size()) {
        throw Error(Error::Kind::State, "An index position is out of date");
    }
    return {n.key(at.slot), n.recNos[at.slot]};
}

std::optional<TagTree::Position> TagTree::next(Position at) {
    const Entry current = entry(at);
    const std::optional<Position> to = settleForward({at.leaf, at.slot + 1});
    if (to && compare(current, entry(*to)) >= 0) pages_.damaged("keys out of order");
    return to;
}

std::optional<TagTree::Position> TagTree::prior(Position at) {
    const Entry current = entry(at);
    std::optional<Position> to;
    if (at.slot > 0) {
        to = Position{at.leaf, at.slot - 1};
    } else {
        const Node& n = node(at.leaf);
        if (n.left != kNone) {
            sibling(n.left, true);
            to = lastFrom(n.left);
        }
    }
    if (to && compare(entry(*to), current) >= 0) pages_.damaged("keys out of order");
    return to;
}

}  // namespace xbase::cdx
