#include "index_file.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "byte_order.h"
#include "error.h"
#include "fault_points.h"
#include "field.h"
#include "file_io.h"
#include "index_header.h"
#include "index_stamp.h"
#include "tag_tree.h"

namespace xbase {

using namespace bytes;

using cdx::TagTree;

namespace {

[[noreturn]] void refuse(const std::string& why) {
    throw Error(Error::Kind::State, why);
}

std::string trimmedName(std::string_view key) {
    while (!key.empty() && (key.back() == ' ' || key.back() == '\0')) key.remove_suffix(1);
    return std::string(key);
}

std::string upperCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

TagInfo tagInfoOf(std::string name, const cdx::IndexHeader& header) {
    TagInfo info{std::move(name), header.expression, header.keyLength, ' '};
    info.forExpression = header.forExpression;
    info.unique = header.unique();
    info.descending = header.descending;
    return info;
}

}  // namespace

struct IndexFile::Impl {
    struct Tag {
        TagInfo info;
        std::uint32_t headerOffset = 0;
        std::uint32_t storedRoot = 0;  // as the tag's header has it
        std::unique_ptr<TagTree> tree;
    };

    std::filesystem::path path;
    bool writable = false;
    bool compound = false;
    File file;
    std::unique_ptr<cdx::PageCache> pages;
    std::vector<Tag> tags;
    std::uint64_t changes = 0;
    std::uint32_t storedFreeList = cdx::kNone;  // as the file header has it

    static std::unique_ptr<Impl> open(const std::filesystem::path& path, bool writable,
                                      const TrailByteOf& trailByteOf);
    [[noreturn]] void damaged(const std::string& why) const { pages->damaged(why); }
    void readDirectory(const cdx::IndexHeader& header);
    void addTag(const TagInfo& info, std::uint32_t headerOffset, std::uint32_t root);
    TagTree& treeFor(std::size_t tag, std::string_view key);
    void flush();
    // Hands out a tag's entries in order, for a rewrite.
    SortedEntries stream(std::size_t tag);
    // Writes the file anew with these tags and opens that.
    std::unique_ptr<Impl> rewrite(const std::vector<TagInfo>& infos,
                                  const std::vector<SortedEntries>& sources);
};

std::unique_ptr<IndexFile::Impl> IndexFile::Impl::open(const std::filesystem::path& path,
                                                       bool writable,
                                                       const TrailByteOf& trailByteOf) {
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->writable = writable;
    d->file = File(path, writable ? File::Mode::ReadWrite : File::Mode::ReadOnly);
    d->pages = std::make_unique<cdx::PageCache>(d->file, writable);
    if (d->file.size() < cdx::kHeaderSize + cdx::kPageSize) d->damaged("too short");
    char bytes[cdx::kHeaderSize];
    d->file.readExactly(0, bytes, cdx::kHeaderSize);
    const cdx::IndexHeader header = cdx::readIndexHeader(bytes, path);
    d->compound = (header.options & cdx::kCompoundOption) != 0;
    d->pages->reserve(0, cdx::kHeaderSize);
    if (d->compound) {
        d->readDirectory(header);
    } else {
        d->addTag(tagInfoOf(upperCase(path.stem().string()), header), 0, header.root);
    }
    // Before any of a tag's pages is decoded: the trailing byte decides
    // how its keys read.
    for (Tag& tag : d->tags) {
        if (!trailByteOf) continue;
        tag.info.trailByte = trailByteOf(tag.info);
        tag.tree = std::make_unique<TagTree>(*d->pages, tag.storedRoot, tag.info.keyLength,
                                             tag.info.trailByte);
    }
    for (Tag& tag : d->tags) tag.tree->checkRoot();
    // Freed pages are used again, across openings. Only a list this engine
    // wrote (the file carries its stamp) is followed: another program may
    // keep its free pages otherwise.
    d->storedFreeList = readLe32(bytes + cdx::kFreeListField);
    if (writable && index_stamp::read(d->file)) d->pages->adoptFreeList(d->storedFreeList);
    d->pages->trim();
    return d;
}

// The directory is a tree of its own: tag names as keys, each with the
// offset of the tag's header where a record number would be.
void IndexFile::Impl::readDirectory(const cdx::IndexHeader& header) {
    TagTree directory(*pages, header.root, header.keyLength, ' ');
    const std::uint64_t size = file.size();
    std::vector<std::pair<std::uint32_t, std::string>> found;
    std::set<std::string> names;
    for (auto at = directory.first(); at; at = directory.next(*at)) {
        if (found.size() >= size / cdx::kHeaderSize) damaged("more tags than the file can hold");
        const TagTree::Entry entry = directory.entry(*at);
        std::string name = trimmedName(entry.key);
        if (name.empty()) damaged("a tag without a name");
        if (!names.insert(name).second) damaged("two tags named " + name);
        found.emplace_back(entry.recNo, std::move(name));
    }
    // Tags keep the order they were made in, which is their order in the file.
    std::sort(found.begin(), found.end());
    std::uint64_t previousEnd = cdx::kHeaderSize;
    for (const auto& [offset, name] : found) {
        if (offset % cdx::kPageSize != 0 || offset < previousEnd ||
            std::uint64_t(offset) + cdx::kHeaderSize > size) {
            damaged("the header of tag " + name + " lies outside the file");
        }
        previousEnd = std::uint64_t(offset) + cdx::kHeaderSize;
        char bytes[cdx::kHeaderSize];
        file.readExactly(offset, bytes, cdx::kHeaderSize);
        const cdx::IndexHeader tagHeader = cdx::readIndexHeader(bytes, path);
        pages->reserve(offset, cdx::kHeaderSize);
        addTag(tagInfoOf(name, tagHeader), offset, tagHeader.root);
    }
}

void IndexFile::Impl::addTag(const TagInfo& info, std::uint32_t headerOffset, std::uint32_t root) {
    Tag tag{info, headerOffset, root,
            std::make_unique<TagTree>(*pages, root, info.keyLength, info.trailByte)};
    tags.push_back(std::move(tag));
}

TagTree& IndexFile::Impl::treeFor(std::size_t tag, std::string_view key) {
    if (!writable) refuse("The index " + path.string() + " is open read-only");
    if (tag >= tags.size()) refuse("There is no index tag number " + std::to_string(tag));
    if (key.size() != static_cast<std::size_t>(tags[tag].info.keyLength)) {
        refuse("An index key has the wrong length");
    }
    return *tags[tag].tree;
}

void IndexFile::Impl::flush() {
    if (!writable) return;
    pages->flush();
    for (Tag& tag : tags) {
        if (tag.tree->root() == tag.storedRoot) continue;
        char root[4];
        writeLe32(root, tag.tree->root());
        file.writeAt(tag.headerOffset + cdx::kRootField, root, sizeof root);
        tag.storedRoot = tag.tree->root();
    }
    const std::uint32_t freeList = pages->writeFreeList();
    faultPoint("index.free-pages-linked");
    if (freeList != storedFreeList) {
        char first[4];
        writeLe32(first, freeList);
        file.writeAt(cdx::kFreeListField, first, sizeof first);
        storedFreeList = freeList;
    }
}

SortedEntries IndexFile::Impl::stream(std::size_t tag) {
    struct State {
        std::optional<TagTree::Position> at;
        bool started = false;
        std::string key;
        std::size_t handedOut = 0;
    };
    return [this, tag, state = std::make_shared<State>()](std::string_view& key,
                                                          std::uint32_t& recNo) {
        TagTree& tree = *tags[tag].tree;
        if (state->started && !state->at) return false;
        state->at = state->started ? tree.next(*state->at) : tree.first();
        state->started = true;
        if (!state->at) return false;
        const TagTree::Entry entry = tree.entry(*state->at);
        state->key.assign(entry.key);
        key = state->key;
        recNo = entry.recNo;
        // Positions survive a trim; a long tag must not fill memory.
        if (++state->handedOut % 4096 == 0) pages->trim();
        return true;
    };
}

std::unique_ptr<IndexFile::Impl> IndexFile::Impl::rewrite(
    const std::vector<TagInfo>& infos, const std::vector<SortedEntries>& sources) {
    if (!writable) refuse("The index " + path.string() + " is open read-only");
    if (!compound) refuse("A stand-alone index holds one key and no tags");
    // The other tags' entries are copied as they are, so the proof of the
    // table state they match carries over.
    const std::optional<IndexStamp> stamp = index_stamp::read(file);
    writeCompoundIndex(path, infos, sources);
    auto trailByteOf = [&infos](const TagInfo& tag) {
        for (const TagInfo& info : infos) {
            if (equalsIgnoreCase(trimmedName(info.name), tag.name)) return info.trailByte;
        }
        return ' ';
    };
    std::unique_ptr<Impl> fresh = open(path, writable, trailByteOf);
    if (stamp) index_stamp::write(fresh->file, *stamp);
    fresh->changes = changes + 1;
    return fresh;
}

IndexFile::IndexFile(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

IndexFile::~IndexFile() {
    try {
        if (d_) d_->flush();
    } catch (...) {
        // A destructor cannot report it; flush() does.
    }
}

std::unique_ptr<IndexFile> IndexFile::open(const std::filesystem::path& path, bool writable,
                                           const TrailByteOf& trailByteOf) {
    return std::unique_ptr<IndexFile>(new IndexFile(Impl::open(path, writable, trailByteOf)));
}

std::unique_ptr<IndexFile> IndexFile::createSingle(const std::filesystem::path& path,
                                                   const TagInfo& key) {
    if (key.keyLength < 1 || key.keyLength > 240) refuse("An index key holds 1 to 240 bytes");
    const std::uint8_t unique = key.unique ? cdx::kUniqueOption : 0;
    std::string bytes = cdx::encodeIndexHeader(
        {cdx::kHeaderSize, key.keyLength, static_cast<std::uint8_t>(cdx::kCompactOption | unique),
         key.expression, key.forExpression, key.descending});
    bytes.resize(cdx::kHeaderSize + cdx::kPageSize);
    const cdx::NodeHeader root{cdx::kRoot | cdx::kLeaf, 0, cdx::kNone, cdx::kNone};
    cdx::encodeLeaf(bytes.data() + cdx::kHeaderSize, root, {}, key.keyLength, key.trailByte);
    const std::filesystem::path temp = path.string() + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    try {
        File out(temp, File::Mode::CreateNew);
        out.writeAt(0, bytes.data(), bytes.size());
        out.close();
        std::filesystem::rename(temp, path);
    } catch (const std::filesystem::filesystem_error& e) {
        std::filesystem::remove(temp, ec);
        throw Error(Error::Kind::Io, "Cannot create " + path.string() + ": " + e.what());
    } catch (...) {
        std::filesystem::remove(temp, ec);
        throw;
    }
    const char trailByte = key.trailByte;
    return std::unique_ptr<IndexFile>(
        new IndexFile(Impl::open(path, true, [trailByte](const TagInfo&) { return trailByte; })));
}

const std::filesystem::path& IndexFile::path() const {
    return d_->path;
}

bool IndexFile::isCompound() const {
    return d_->compound;
}

std::size_t IndexFile::tagCount() const {
    return d_->tags.size();
}

const TagInfo& IndexFile::tag(std::size_t i) const {
    if (i >= d_->tags.size()) refuse("There is no index tag number " + std::to_string(i));
    return d_->tags[i].info;
}

std::optional<std::size_t> IndexFile::findTag(std::string_view name) const {
    const std::string wanted = trimmedName(name);
    for (std::size_t i = 0; i < d_->tags.size(); ++i) {
        if (equalsIgnoreCase(d_->tags[i].info.name, wanted)) return i;
    }
    return std::nullopt;
}

TagCursor IndexFile::cursor(std::size_t tag) {
    if (tag >= d_->tags.size()) refuse("There is no index tag number " + std::to_string(tag));
    return TagCursor(this, tag);
}

void IndexFile::setCacheBudget(std::size_t bytes) {
    d_->pages->setBudget(bytes);
    d_->pages->trim();
}

std::size_t IndexFile::cacheBytes() const {
    return d_->pages->cachedBytes();
}

double IndexFile::shareBefore(std::size_t tag, std::string_view key, std::uint32_t recNo) {
    if (tag >= d_->tags.size()) refuse("There is no index tag number " + std::to_string(tag));
    const double share = d_->tags[tag].tree->shareBefore(key, recNo);
    d_->pages->trim();
    return share;
}

void IndexFile::insert(std::size_t tag, std::string_view key, std::uint32_t recNo) {
    TagTree& tree = d_->treeFor(tag, key);
    ++d_->changes;
    tree.insert(key, recNo);
    d_->pages->trim();
}

bool IndexFile::remove(std::size_t tag, std::string_view key, std::uint32_t recNo) {
    TagTree& tree = d_->treeFor(tag, key);
    ++d_->changes;
    const bool removed = tree.remove(key, recNo);
    d_->pages->trim();
    return removed;
}

void IndexFile::apply(std::size_t tag, const std::vector<cdx::KeyChange>& changes) {
    if (changes.empty()) return;
    TagTree& tree = d_->treeFor(tag, changes.front().key);
    for (const cdx::KeyChange& change : changes) d_->treeFor(tag, change.key);
    ++d_->changes;
    tree.apply(changes);
    d_->pages->trim();
}

void IndexFile::addTag(const TagInfo& tag, const SortedEntries& entries) {
    TagInfo added = tag;
    added.name = upperCase(trimmedName(tag.name));
    if (added.name.empty() || added.name.size() > 10) refuse("A tag name has 1 to 10 characters");
    if (added.keyLength < 1 || added.keyLength > 240) refuse("An index key holds 1 to 240 bytes");
    std::vector<TagInfo> infos;
    std::vector<SortedEntries> sources;
    bool replaced = false;
    for (std::size_t i = 0; i < d_->tags.size(); ++i) {
        if (equalsIgnoreCase(d_->tags[i].info.name, added.name)) {
            infos.push_back(added);
            sources.push_back(entries);
            replaced = true;
        } else {
            infos.push_back(d_->tags[i].info);
            sources.push_back(d_->stream(i));
        }
    }
    if (!replaced) {
        infos.push_back(added);
        sources.push_back(entries);
    }
    d_ = d_->rewrite(infos, sources);
}

void IndexFile::removeTag(std::string_view name) {
    const std::optional<std::size_t> gone = findTag(name);
    if (!gone) refuse("The index has no tag named " + std::string(name));
    std::vector<TagInfo> infos;
    std::vector<SortedEntries> sources;
    for (std::size_t i = 0; i < d_->tags.size(); ++i) {
        if (i == *gone) continue;
        infos.push_back(d_->tags[i].info);
        sources.push_back(d_->stream(i));
    }
    d_ = d_->rewrite(infos, sources);
}

void IndexFile::flush() {
    d_->flush();
}

std::uint64_t IndexFile::changeCount() const {
    return d_->changes;
}

// Cursors keep the entry they stand on; after a change to the index they
// find their place again by that entry rather than trusting the page.

cdx::TagTree* TagCursor::tree() const {
    if (!file_ || tag_ >= file_->d_->tags.size()) return nullptr;
    return file_->d_->tags[tag_].tree.get();
}

bool TagCursor::invalidate() {
    valid_ = false;
    key_.clear();
    recNo_ = 0;
    return false;
}

bool TagCursor::standOn(const cdx::TreePosition* at) {
    if (at) {
        const TagTree::Entry entry = tree()->entry(*at);
        key_.assign(entry.key);
        recNo_ = entry.recNo;
        leaf_ = at->leaf;
        slot_ = at->slot;
        valid_ = true;
    } else {
        invalidate();
    }
    seenChanges_ = file_->changeCount();
    file_->d_->pages->trim();
    return valid_;
}

namespace {

const cdx::TreePosition* found(const std::optional<cdx::TreePosition>& at) {
    return at ? &*at : nullptr;
}

bool isAt(TagTree& tree, const cdx::TreePosition& at, std::string_view key, std::uint32_t recNo) {
    const TagTree::Entry entry = tree.entry(at);
    return entry.key == key && entry.recNo == recNo;
}

}  // namespace

bool TagCursor::first() {
    TagTree* t = tree();
    return t ? standOn(found(t->first())) : invalidate();
}

bool TagCursor::last() {
    TagTree* t = tree();
    return t ? standOn(found(t->last())) : invalidate();
}

bool TagCursor::next() {
    TagTree* t = tree();
    if (!t || !valid_) return invalidate();
    std::optional<cdx::TreePosition> to;
    if (seenChanges_ == file_->changeCount()) {
        to = t->next({leaf_, slot_});
    } else {
        to = t->seekEntry(key_, recNo_);
        if (to && isAt(*t, *to, key_, recNo_)) to = t->next(*to);
    }
    return standOn(found(to));
}

bool TagCursor::prior() {
    TagTree* t = tree();
    if (!t || !valid_) return invalidate();
    std::optional<cdx::TreePosition> to;
    if (seenChanges_ == file_->changeCount()) {
        to = t->prior({leaf_, slot_});
    } else {
        // Whatever comes first at or after the entry, the one before it is
        // the entry's predecessor.
        to = t->seekEntry(key_, recNo_);
        to = to ? t->prior(*to) : t->last();
    }
    return standOn(found(to));
}

bool TagCursor::seek(std::string_view key) {
    TagTree* t = tree();
    return t ? standOn(found(t->seek(key))) : invalidate();
}

bool TagCursor::seekEntry(std::string_view key, std::uint32_t recNo) {
    TagTree* t = tree();
    if (!t) return invalidate();
    const std::optional<cdx::TreePosition> to = t->seekEntry(key, recNo);
    return standOn(to && isAt(*t, *to, key, recNo) ? &*to : nullptr);
}

}  // namespace xbase
