#include "structural_index.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "error.h"
#include "file_io.h"
#include "table_files.h"

namespace xbase {

namespace fs = std::filesystem;

namespace {

// Another program may write the table's header a moment after its index;
// only a table clearly newer than its index counts as a sign of lost upkeep.
constexpr auto kStaleTolerance = std::chrono::seconds(2);

// Key changes gathered before they are applied: some 30 bytes each.
constexpr std::size_t kDeferredLimit = std::size_t(4) << 20;

}  // namespace

fs::path StructuralIndex::pathFor(const fs::path& table) {
    const std::string name = detail::companionName(table, ".CDX");
    fs::path found = findIgnoringCase(table.parent_path(), name);
    return found.empty() ? table.parent_path() / name : found;
}

StructuralIndex StructuralIndex::open(const fs::path& table, const RecordLayout& layout,
                                      const CodePage& codePage, bool writable,
                                      const TableState& state) {
    StructuralIndex index;
    index.path_ = pathFor(table);
    std::error_code ec;
    if (!fs::exists(index.path_, ec)) return index;
    std::string textKeyed;
    try {
        auto trailByteOf = [&](const TagInfo& tag) {
            return KeyBuilder(tag.expression, layout, codePage).trailByte();
        };
        index.file_ = IndexFile::open(index.path_, writable, trailByteOf);
        for (std::size_t i = 0; i < index.file_->tagCount(); ++i) {
            const TagInfo& tag = index.file_->tag(i);
            index.definitions_.push_back(tag);
            index.keys_.emplace_back(tag.expression, layout, codePage);
            index.filters_.emplace_back(tag.forExpression, layout, codePage);
            if (index.keys_.back().keyLength() != tag.keyLength) {
                throw Error(Error::Kind::Format,
                            "The key length of tag " + tag.name + " does not match its expression");
            }
        }
        textKeyed = index.textKeyedTag();
    } catch (const std::exception& e) {
        index.file_.reset();
        index.keys_.clear();
        index.definitions_.clear();
        index.state_ = State::Damaged;
        index.problem_ = e.what();
        return index;
    }
    std::string why = index.whyStale(table, state);
    if (why.empty() && !textKeyed.empty()) why = "holds the keys of tag " + textKeyed + " as text";
    if (!why.empty()) {
        index.file_.reset();
        index.keys_.clear();
        index.state_ = State::Stale;
        index.problem_ = "The index " + index.path_.string() + " " + why;
        return index;
    }
    if (writable) index.stampFile_ = File(index.path_, File::Mode::ReadWrite);
    index.state_ = State::Open;
    return index;
}

std::optional<std::size_t> StructuralIndex::findTag(std::string_view name) const {
    if (!file_) return std::nullopt;
    return file_->findTag(name);
}

void StructuralIndex::recordWritten(std::uint32_t recNo, const char* before, const char* after,
                                    const MemoReader* memos, const RecordScan& records) {
    if (!isOpen()) return;
    const RecordView oldView{before, recNo, memos}, newView{after, recNo, memos};
    std::string oldKey, newKey;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const bool wasIn = before && filters_[i].admits(oldView);
        const bool isIn = filters_[i].admits(newView);
        if (!wasIn && !isIn) continue;
        const int length = keys_[i].keyLength();
        newKey.resize(length);
        keys_[i].build(newView, newKey.data());
        if (wasIn) {
            oldKey.resize(length);
            keys_[i].build(oldView, oldKey.data());
            if (isIn && oldKey == newKey) continue;
            if (deferrable(i)) {
                pending_->remove(i, oldKey, recNo);
            } else {
                removeEntry(i, oldKey, recNo, records);
            }
        }
        if (isIn && deferrable(i)) {
            pending_->insert(i, newKey, recNo);
        } else if (isIn) {
            insertEntry(i, newKey, recNo);
        }
    }
    if (pending_ && pending_->size() >= kDeferredLimit) applyDeferred();
}

void StructuralIndex::setDeferred(bool on) {
    if (!on) {
        applyDeferred();
        pending_.reset();
    } else if (isOpen() && !pending_) {
        std::vector<int> lengths;
        for (const KeyBuilder& key : keys_) lengths.push_back(key.keyLength());
        pending_.emplace(std::move(lengths));
    }
}

void StructuralIndex::applyDeferred() {
    if (pending_ && !pending_->empty() && isOpen()) pending_->applyTo(*file_);
}

void StructuralIndex::removeEntry(std::size_t tag, const std::string& key, std::uint32_t recNo,
                                  const RecordScan& records) {
    const bool held = file_->remove(tag, key, recNo);
    if (!held || !file_->tag(tag).unique) return;
    // Rare enough for a scan: the first other record with the key holds it now.
    std::optional<std::uint32_t> heir;
    std::string candidate(key.size(), '\0');
    records([&](const RecordView& record) {
        if (record.recNo == recNo || !filters_[tag].admits(record)) return true;
        keys_[tag].build(record, candidate.data());
        if (candidate != key) return true;
        heir = record.recNo;
        return false;
    });
    if (heir) file_->insert(tag, key, *heir);
}

void StructuralIndex::insertEntry(std::size_t tag, const std::string& key, std::uint32_t recNo) {
    if (file_->tag(tag).unique) {
        TagCursor holder = file_->cursor(tag);
        if (holder.seek(key) && holder.key() == key) {
            if (holder.recNo() <= recNo) return;
            file_->remove(tag, key, holder.recNo());
        }
    }
    file_->insert(tag, key, recNo);
}

void StructuralIndex::flush() {
    applyDeferred();
    if (isOpen()) file_->flush();
}

std::string StructuralIndex::whyStale(const fs::path& table, const TableState& state) const {
    File index(path_, File::Mode::ReadOnly);
    const std::optional<IndexStamp> stamp = index_stamp::read(index);
    if (stamp && stamp->inFlux) return "was being written when its table was last left";
    if (stamp && stamp->state != state) return "was made for another state of its table";
    if (!stamp && state.generation != 0) return "cannot show which state of its table it matches";
    // Without a stamp, file times are all there is.
    std::error_code ec;
    const auto tableTime = fs::last_write_time(table, ec);
    const auto indexTime = fs::last_write_time(path_, ec);
    if (!ec && tableTime > indexTime + kStaleTolerance) return "is older than its table";
    return {};
}

// Tags on dates were once keyed as "yyyymmdd" text, as long as the binary
// keys are: such a tag walks in no sensible order until it is built again.
// Its first key is digits, or the blanks of an empty date, which the page
// left off as trailing bytes and which now read back as zero bytes. No
// binary key of a date, or of a number of any likely size, looks like that.
std::string StructuralIndex::textKeyedTag() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (!keys_[i].isNumberLike()) continue;
        TagCursor cursor = file_->cursor(i);
        if (!cursor.first()) continue;
        const std::string_view key = cursor.key();
        const bool digits =
            std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool blank =
            std::all_of(key.begin(), key.end(), [](char c) { return c == ' ' || c == '\0'; });
        if (digits || blank) return file_->tag(i).name;
    }
    return {};
}

void StructuralIndex::markInFlux() {
    if (!isOpen() || inFlux_ || !stampFile_.isOpen()) return;
    index_stamp::write(stampFile_, {{}, true});
    inFlux_ = true;
}

void StructuralIndex::stampCurrent(const TableState& state) {
    if (!isOpen() || !stampFile_.isOpen()) return;
    index_stamp::write(stampFile_, {state, false});
    inFlux_ = false;
    // Newer than its table too, for readers that go by file times.
    ::futimens(stampFile_.descriptor(), nullptr);
}

void StructuralIndex::close() {
    applyDeferred();
    pending_.reset();
    if (file_) file_->flush();
    file_.reset();
    stampFile_.close();
    keys_.clear();
    filters_.clear();
    definitions_.clear();
    state_ = State::None;
    inFlux_ = false;
}

}  // namespace xbase
