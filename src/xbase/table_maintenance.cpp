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
    d_->recNo = 0;
    d_->modified = false;
    d_->matchCount.reset();
    d_->store->clear();
    if (d_->memo) d_->memo->clear();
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

    const std::uint32_t total = d_->store->count();
    std::uint32_t kept = 0;
    bool memoReplaced = false;
    try {
        File out(tableTemp, File::Mode::CreateNew);
        std::unique_ptr<MemoFile> newMemo;
        if (d_->memo) newMemo = MemoFile::createFpt(memoTemp, d_->memo->blockSize());
        DbfHeader header = d_->header;
        const std::uint64_t recordLength = header.recordLength;
        std::uint64_t offset = header.headerLength;
        std::vector<char> chunk;
        std::vector<char> record(recordLength);
        int lastPercent = -1;
        auto report = [&](std::uint32_t done) {
            if (!packProgress || total == 0) return;
            int percent = static_cast<int>(std::uint64_t(done) * 100 / total);
            if (percent != lastPercent) packProgress(lastPercent = percent);
        };
        d_->store->scan([&](const char* data, std::uint32_t n) {
            if (data[0] != '*') {
                std::memcpy(record.data(), data, recordLength);
                if (newMemo) {
                    for (const Field& f : d_->layout.fields()) {
                        if (!f.isMemoLike()) continue;
                        std::string text = d_->readMemo(f, data);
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
            report(n);
            return true;
        });
        chunk.push_back('\x1A');
        out.writeAt(offset, chunk.data(), chunk.size());
        header.recordCount = kept;
        header.stampToday();
        std::string head = header.serialize();
        out.writeAt(0, head.data(), head.size());
        out.sync();
        if (newMemo) {
            newMemo->flush();
            newMemo->sync();
        }
        // The memo file first: an interrupted pack is finished on the next
        // open from the table file left waiting.
        if (d_->memo) renameOrThrow(memoTemp, d_->memo->path());
        memoReplaced = d_->memo != nullptr;
        renameOrThrow(tableTemp, d_->path);
        syncDirectory(d_->path.parent_path());
    } catch (const std::exception& e) {
        if (!memoReplaced) {
            removeTemps();
            if (dynamic_cast<const Error*>(&e)) throw;
            throw Error(Error::Kind::Io, "The table could not be packed: " + std::string(e.what()));
        }
        // The new memo file is in place but the table is not: the table file
        // stays waiting for the next open, which completes the pack.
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
        d_->openFiles(OpenMode::ReadWrite);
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
