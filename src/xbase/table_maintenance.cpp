#include "fault_points.h"
#include "table_impl.h"

namespace xbase {

namespace {

void renameOrThrow(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw Error(Error::Kind::Io,
                    "Cannot rename " + from.string() + " to " + to.string() + ": " + ec.message());
    }
}

}  // namespace

void Table::zap() {
    d_->requireWritable();
    d_->commit();
    d_->index.markInFlux();
    d_->recNo = 0;
    d_->modified = false;
    d_->matchCount.reset();
    d_->store->clear();
    if (d_->memo) d_->memo->clear();
    d_->header.generation = d_->header.nextGeneration();
    d_->headerDirty = true;
    d_->writeHeader();
    if (d_->index.state() != StructuralIndex::State::None) reindexIfReadable({});
}

// After a pack or zap the tags are built anew from their expressions; an
// unreadable index stays as it is for the caller's rebuild.
void Table::reindexIfReadable(const ProgressFn& progress) {
    if (d_->index.state() == StructuralIndex::State::Damaged) return;
    if (d_->index.definitions().empty()) return;
    reindex(progress);
}

// A pack writes the new memo file and the new table file beside the old ones,
// the table's header last: a table file with its header proves both are
// whole. Only then are they renamed into place, the memo file first; the next
// open finishes a pack killed after that moment and drops one killed before.
// The new table carries a new generation, so the old index no longer matches
// it from the moment it is in place.
void Table::pack(const ProgressFn& progress) {
    d_->requireWritable();
    const std::string order = orderTag();  // reopening the files resets it
    // With tags to rebuild, the pack is the first half of the work.
    const bool rebuild = d_->index.state() == StructuralIndex::State::Open ||
                         d_->index.state() == StructuralIndex::State::Stale;
    ProgressFn packProgress = progress;
    if (rebuild && progress) packProgress = [&](int percent) { progress(percent / 2); };
    d_->commit();
    d_->writeThrough();
    if (d_->memo && d_->memo->kind() != MemoFile::Kind::Fpt) {
        throw Error(Error::Kind::State,
                    "Tables with a dBASE memo file cannot be packed; import them instead");
    }
    const fs::path tableTemp = withSuffix(d_->path, kPackSuffix);
    const fs::path memoTemp = d_->memo ? withSuffix(d_->memo->path(), kPackSuffix) : fs::path();
    auto removeTemps = [&] {
        std::error_code ec;
        fs::remove(tableTemp, ec);
        if (!memoTemp.empty()) fs::remove(memoTemp, ec);
    };
    removeTemps();

    File packed;
    bool finished = false, memoReplaced = false;
    try {
        std::unique_ptr<MemoFile> newMemo;
        if (d_->memo) newMemo = MemoFile::createFpt(memoTemp, d_->memo->blockSize());
        faultPoint("pack.memo-created");
        packed = File(tableTemp, File::Mode::CreateNew);
        packed.lockExclusive();
        faultPoint("pack.table-created");
        const std::uint32_t kept = d_->writePackedRecords(packed, newMemo.get(), packProgress);
        if (newMemo) {
            newMemo->flush();
            newMemo->sync();
        }
        packed.sync();
        faultPoint("pack.records-written");
        DbfHeader header = d_->header;
        header.recordCount = kept;
        header.generation = d_->header.nextGeneration();
        header.stampToday();
        const std::string head = header.serialize();
        packed.writeAt(0, head.data(), head.size());
        packed.sync();
        finished = true;
        faultPoint("pack.finished");
        d_->index.markInFlux();
        if (d_->memo) renameOrThrow(memoTemp, d_->memo->path());
        memoReplaced = true;
        faultPoint("pack.memo-renamed");
        renameOrThrow(tableTemp, d_->path);
        syncDirectory(d_->path.parent_path());
        faultPoint("pack.table-renamed");
        if (!packed.isAt(d_->path)) {
            throw Error(Error::Kind::Io, "the new table file was replaced while it was written");
        }
    } catch (const std::exception& e) {
        packed.close();
        // Until the memo file is replaced, the old files are whole and in use.
        if (!finished || !memoReplaced) {
            removeTemps();
            if (d_->index.isOpen()) d_->index.stampCurrent(d_->tableState());
            if (dynamic_cast<const Error*>(&e)) throw;
            throw Error(Error::Kind::Io, "The table could not be packed: " + std::string(e.what()));
        }
        // The new memo file is in place; the next open puts the new table
        // file beside it.
        d_->closeWithoutWriting();
        throw Error(Error::Kind::Io, "The pack of " + d_->path.string() +
                                         " could not be finished; open the table again to "
                                         "complete it (" +
                                         e.what() + ")");
    }
    d_->memo.reset();
    d_->store.reset();
    d_->matchCount.reset();
    try {
        // The new file was locked before its rename and stays locked: no
        // reader can come between the pack and the rebuild of the index.
        d_->openFiles(OpenMode::ReadWrite, std::move(packed));
    } catch (...) {
        d_->closeWithoutWriting();
        throw;
    }
    if (rebuild) {
        ProgressFn buildProgress;
        if (progress) buildProgress = [&](int percent) { progress(50 + percent / 2); };
        reindexIfReadable(buildProgress);
    }
    if (!order.empty()) setOrder(order);
    if (progress) progress(100);
}

// The records not marked deleted, with their memos copied to `newMemo`,
// written from the header's end on; the header itself is left to the caller.
std::uint32_t Table::Impl::writePackedRecords(File& out, MemoFile* newMemo,
                                              const ProgressFn& progress) {
    const std::uint32_t total = store->count();
    const std::uint64_t recordLength = header.recordLength;
    std::uint64_t offset = header.headerLength;
    std::uint32_t kept = 0;
    std::vector<char> chunk;
    std::vector<char> record(recordLength);
    int lastPercent = -1;
    store->scan([&](const char* data, std::uint32_t n) {
        if (data[0] != '*') {
            std::memcpy(record.data(), data, recordLength);
            if (newMemo) {
                for (const Field& f : layout.fields()) {
                    if (!f.isMemoLike()) continue;
                    const std::string text = readMemo(f, data);
                    field_value::setMemoBlock(f, record.data(), newMemo->write(0, text));
                }
            }
            chunk.insert(chunk.end(), record.begin(), record.end());
            ++kept;
            if (chunk.size() >= (4u << 20)) {
                out.writeAt(offset, chunk.data(), chunk.size());
                offset += chunk.size();
                chunk.clear();
            }
        }
        if (progress && total != 0) {
            const int percent = static_cast<int>(std::uint64_t(n) * 100 / total);
            if (percent != lastPercent) progress(lastPercent = percent);
        }
        return true;
    });
    chunk.push_back('\x1A');
    out.writeAt(offset, chunk.data(), chunk.size());
    return kept;
}

void Table::copyStructure(const fs::path& target) const {
    d_->requireOpen();
    std::vector<FieldDeclaration> declarations;
    for (const Field& f : d_->layout.fields()) {
        if (field_value::isReadOnlyType(f.type)) {
            throw Error(Error::Kind::Field, "Field " + f.name + " has a type (" +
                                                std::string(1, static_cast<char>(f.type)) +
                                                ") that can only be read");
        }
        declarations.push_back({f.name, f.type, f.width, f.decimals});
    }
    Table copy = create(target, declarations, CreateOptions{d_->codePage->id()});
    copy.close();
}

}  // namespace xbase
