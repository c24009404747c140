#include <algorithm>

#include "index_stamp.h"
#include "key_sorter.h"
#include "table_impl.h"
#include "tag_build.h"

namespace xbase {

namespace {

std::string trimmedTagName(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

}  // namespace

// -- Movement through the current order ----------------------------------

void Table::Impl::selectOrder(int number) {
    index.applyDeferred();
    walker.reset();
    order = 0;
    const int tags = static_cast<int>(index.tagCount());
    if (number >= 1 && number <= tags) {
        walker.emplace(index.file(), static_cast<std::size_t>(number - 1));
    } else if (number == tags + 1 && single.file) {
        walker.emplace(*single.file, 0);
    } else {
        return;
    }
    order = number;
}

const KeyBuilder& Table::Impl::orderKey() const {
    if (order > static_cast<int>(index.tagCount())) return *single.key;
    return index.keyBuilder(static_cast<std::size_t>(order - 1));
}

std::string Table::Impl::currentKey() const {
    return orderKey().build(RecordView{original.data(), recNo, this});
}

bool Table::Impl::acceptRecord(std::uint32_t n) {
    if (n == 0 || n > store->count()) return false;  // an entry for a record that is gone
    load(n);
    return passes(buffer.data(), recNo);
}

void Table::Impl::landOn(std::uint32_t n) {
    if (n == 0) {
        recNo = 0;
        modified = false;
    } else if (recNo != n || modified) {
        load(n);
    }
    landedRecNo = n;
    landedWrites = recordWrites;
}

bool Table::Impl::walkerStandsOnCurrent() const {
    return walker && recNo != 0 && !modified && landedRecNo == recNo &&
           landedWrites == recordWrites && walker->cursorRecNo() == recNo;
}

void Table::Impl::moveFirst() {
    commit();
    index.applyDeferred();
    if (!walker) return seekVisible(1, +1);
    landOn(walker->first([this](std::uint32_t n) { return acceptRecord(n); }));
}

void Table::Impl::moveLast() {
    commit();
    index.applyDeferred();
    if (!walker) return seekVisible(store->count(), -1);
    landOn(walker->last([this](std::uint32_t n) { return acceptRecord(n); }));
}

void Table::Impl::moveNext() {
    commit();
    index.applyDeferred();
    if (!walker) return seekVisible(std::int64_t(recNo) + 1, +1);
    auto accept = [this](std::uint32_t n) { return acceptRecord(n); };
    if (walkerStandsOnCurrent()) return landOn(walker->nextFromCursor(accept));
    const std::string key = currentKey();
    landOn(walker->next(key, recNo, accept));
}

void Table::Impl::movePrior() {
    commit();
    index.applyDeferred();
    if (!walker) return seekVisible(std::int64_t(recNo) - 1, -1);
    auto accept = [this](std::uint32_t n) { return acceptRecord(n); };
    if (walkerStandsOnCurrent()) return landOn(walker->priorFromCursor(accept));
    const std::string key = currentKey();
    landOn(walker->prior(key, recNo, accept));
}

// -- Upkeep ---------------------------------------------------------------

void Table::Impl::keepIndexesUp() {
    const char* before = appendedUnwritten ? nullptr : original.data();
    auto records = [this](const std::function<bool(const RecordView&)>& fn) {
        std::vector<char> data(store->recordLength());
        for (std::uint32_t n = 1; n <= store->count(); ++n) {
            store->read(n, data.data());
            if (!fn(RecordView{data.data(), n, this})) return;
        }
    };
    index.recordWritten(recNo, before, buffer.data(), this, records);
    // The stand-alone index holds only the records added to it.
    if (single.file && before) {
        const std::string oldKey = single.key->build(RecordView{before, recNo, this});
        const std::string newKey = single.key->build(RecordView{buffer.data(), recNo, this});
        if (oldKey != newKey && single.file->remove(0, oldKey, recNo)) {
            single.file->insert(0, newKey, recNo);
        }
    }
}

void Table::Impl::openIndex() {
    walker.reset();
    order = 0;
    index = StructuralIndex::open(path, layout, *codePage, writable, tableState());
    index.setDeferred(bulk);
}

// -- The public side ------------------------------------------------------

IndexState Table::indexState() const {
    switch (d_->index.state()) {
        case StructuralIndex::State::Open:
            return IndexState::Open;
        case StructuralIndex::State::Damaged:
            return IndexState::Damaged;
        case StructuralIndex::State::Stale:
            return IndexState::Stale;
        case StructuralIndex::State::None:
            break;
    }
    return IndexState::None;
}

std::string Table::indexProblem() const {
    return d_->index.problem();
}

std::vector<TagInfo> Table::tags() const {
    if (!d_->index.isOpen()) return {};
    return d_->index.definitions();
}

fs::path Table::indexPath() const {
    if (d_->order == 0) return {};
    if (d_->order > static_cast<int>(d_->index.tagCount())) return d_->single.file->path();
    return d_->index.path();
}

void Table::setIndexCacheBudget(std::size_t bytes) {
    d_->requireOpen();
    if (d_->index.isOpen()) d_->index.file().setCacheBudget(bytes);
    if (d_->single.file) d_->single.file->setCacheBudget(bytes);
}

std::size_t Table::indexCacheBytes() const {
    std::size_t bytes = 0;
    if (d_->index.isOpen()) bytes += d_->index.file().cacheBytes();
    if (d_->single.file) bytes += d_->single.file->cacheBytes();
    return bytes;
}

int Table::setOrder(std::string_view tag) {
    d_->requireOpen();
    std::optional<std::size_t> i = tag.empty() ? std::nullopt : d_->index.findTag(tag);
    d_->selectOrder(i ? static_cast<int>(*i) + 1 : 0);
    return d_->order;
}

void Table::setOrder(int number) {
    d_->requireOpen();
    d_->selectOrder(number);
}

int Table::order() const {
    return d_->order;
}

std::optional<double> Table::orderPosition() {
    if (d_->recNo == 0 || d_->recNo > recordCount()) return std::nullopt;
    if (!d_->walker) {
        return recordCount() > 1 ? double(d_->recNo - 1) / double(recordCount() - 1) : 0.0;
    }
    d_->index.applyDeferred();
    const bool single = d_->order > static_cast<int>(d_->index.tagCount());
    IndexFile& file = single ? *d_->single.file : d_->index.file();
    const std::size_t tag = single ? 0 : static_cast<std::size_t>(d_->order - 1);
    const double share = file.shareBefore(tag, d_->currentKey(), d_->recNo);
    return file.tag(tag).descending ? 1 - share : share;
}

std::string Table::orderTag() const {
    if (d_->order == 0 || d_->order > static_cast<int>(d_->index.tagCount())) return {};
    return d_->index.tag(static_cast<std::size_t>(d_->order - 1)).name;
}

void Table::createIndex(const std::vector<TagDefinition>& tags, const ProgressFn& progress) {
    d_->requireWritable();
    d_->commit();
    d_->writeThrough();
    const std::string previousOrder = orderTag();
    const fs::path file = StructuralIndex::pathFor(d_->path);
    d_->index.close();
    d_->walker.reset();
    d_->order = 0;
    try {
        if (d_->header.generation == 0) {
            d_->header.generation = d_->header.nextGeneration();
            d_->writeHeader();
        }
        BuildOptions options;
        options.progress = progress;
        buildCompoundIndex(*this, file, tags, options);
        // Until stamped, the new file counts as stale: a kill here costs a
        // rebuild, never a wrong order.
        File built(file, File::Mode::ReadWrite);
        index_stamp::write(built, {d_->tableState(), false});
    } catch (...) {
        d_->openIndex();
        throw;
    }
    setStructuralIndex(true);
    d_->openIndex();
    if (!previousOrder.empty()) setOrder(previousOrder);
}

void Table::createTag(std::string_view name, std::string_view expression,
                      const ProgressFn& progress) {
    createTag(TagDefinition{std::string(name), std::string(expression)}, progress);
}

void Table::createTag(const TagDefinition& tag, const ProgressFn& progress) {
    d_->requireWritable();
    if (d_->index.state() == StructuralIndex::State::Damaged) {
        throw Error(Error::Kind::State,
                    "The index " + d_->index.path().string() +
                        " cannot be read, so its other tags are unknown; remove the index "
                        "file to start a new one (" +
                        d_->index.problem() + ")");
    }
    // A stale index still names its tags: all of them are built again.
    std::vector<TagDefinition> tags;
    bool replaced = false;
    for (const TagInfo& existing : d_->index.definitions()) {
        const bool same = equalsIgnoreCase(existing.name, trimmedTagName(tag.name));
        tags.push_back(same ? tag : definitionOf(existing));
        replaced = replaced || same;
    }
    if (!replaced) tags.push_back(tag);
    createIndex(tags, progress);
}

void Table::reindex(const ProgressFn& progress) {
    d_->requireWritable();
    if (d_->index.state() == StructuralIndex::State::Damaged) {
        throw Error(Error::Kind::State, "The index " + d_->index.path().string() +
                                            " cannot be read; its tags must be created again");
    }
    std::vector<TagDefinition> tags;
    for (const TagInfo& tag : d_->index.definitions()) tags.push_back(definitionOf(tag));
    createIndex(tags, progress);
}

void Table::closeIndexes() {
    d_->requireOpen();
    d_->commit();
    d_->writeThrough();
    d_->walker.reset();
    d_->order = 0;
    d_->index.close();
}

bool Table::seek(std::string_view key) {
    d_->requireOpen();
    d_->commit();
    d_->found = false;
    d_->index.applyDeferred();
    if (!d_->walker) throw Error(Error::Kind::State, "Seek needs an index order");
    const std::optional<std::string> bytes = d_->orderKey().keyForText(key);
    if (!bytes) {
        d_->landOn(0);  // text that cannot be a key of this order is in no tag
        return false;
    }
    const auto result = d_->walker->seek(*bytes, d_->settings.exact, d_->softSeek,
                                         [this](std::uint32_t n) { return d_->acceptRecord(n); });
    d_->landOn(result.recNo);
    d_->found = result.found;
    return d_->found;
}

bool Table::found() const {
    return d_->found;
}

void Table::setSoftSeek(bool on) {
    d_->softSeek = on;
}

bool Table::softSeek() const {
    return d_->softSeek;
}

void Table::setScope(std::string_view low, std::string_view high) {
    d_->requireOpen();
    if (!d_->walker) throw Error(Error::Kind::State, "A scope needs an index order");
    d_->index.applyDeferred();
    // An empty limit leaves its end open.
    auto limit = [this](std::string_view text) {
        if (text.empty()) return std::string();
        std::optional<std::string> bytes = d_->orderKey().keyForText(text);
        if (!bytes) {
            throw Error(Error::Kind::Encoding, "The scope limit \"" + std::string(text) +
                                                   "\" cannot be a key of this order");
        }
        return std::move(*bytes);
    };
    d_->walker->setScope(limit(low), limit(high));
}

void Table::clearScope() {
    if (d_->walker) d_->walker->clearScope();
}

void Table::createSingleIndex(const fs::path& path, std::string_view expression) {
    d_->requireOpen();
    d_->commit();
    if (d_->single.file) closeSingleIndex();
    KeyBuilder key(std::string(expression), d_->layout, *d_->codePage);
    TagInfo info{"", key.expression(), key.keyLength(), key.trailByte()};
    auto file = IndexFile::createSingle(path, info);
    const int before = d_->order;
    d_->single.file = std::move(file);
    d_->single.key.emplace(std::move(key));
    d_->single.orderBefore = before;
    d_->selectOrder(static_cast<int>(d_->index.tagCount()) + 1);
}

void Table::addKey() {
    d_->requireRecord();
    d_->commit();
    if (!d_->single.file) throw Error(Error::Kind::State, "No stand-alone index is open");
    const std::string key =
        d_->single.key->build(RecordView{d_->buffer.data(), d_->recNo, d_.get()});
    d_->single.file->insert(0, key, d_->recNo);
}

void Table::closeSingleIndex() {
    d_->requireOpen();
    if (!d_->single.file) return;
    const fs::path file = d_->single.file->path();
    const int before = d_->single.orderBefore;
    const bool current = d_->order == static_cast<int>(d_->index.tagCount()) + 1;
    if (current) d_->selectOrder(0);
    d_->single = Impl::SingleIndex();
    std::error_code ec;
    fs::remove(file, ec);
    if (current) d_->selectOrder(before);
}

}  // namespace xbase
