#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "dbf_header.h"
#include "expression.h"
#include "field_value.h"
#include "file_io.h"
#include "memo_file.h"
#include "order_walker.h"
#include "record_store.h"
#include "structural_index.h"
#include "table.h"
#include "table_files.h"

namespace xbase {

namespace fs = std::filesystem;
using detail::companionName;
using detail::kPackSuffix;
using detail::withSuffix;

struct Table::Impl : MemoReader {
    fs::path path;
    File dbf;
    bool writable = true;
    DbfHeader header;
    RecordLayout layout;
    const CodePage* codePage = &CodePage::get(CodePage::Id::Windows1252);
    std::unique_ptr<MemoFile> memo;
    std::unique_ptr<RecordStore> store;

    std::uint32_t recNo = 0;  // 0: no current record
    bool bof = false;
    std::vector<char> buffer, original;
    bool modified = false;
    bool appendedUnwritten = false;
    bool showDeleted = true;
    bool bulk = false;
    bool headerDirty = false;
    WriteHook hook;
    std::optional<Expression> query;
    EvalSettings settings;
    std::optional<std::uint32_t> matchCount;  // cached; reset when the query changes

    // Orders: 0 natural, 1..n the structural index's tags, n + 1 the
    // stand-alone index while one is open.
    StructuralIndex index;
    struct SingleIndex {
        std::unique_ptr<IndexFile> file;
        std::optional<KeyBuilder> key;
        int orderBefore = 0;
    } single;
    int order = 0;
    std::optional<OrderWalker> walker;
    // Records written so far, and where the last move through the order
    // landed: while nothing was written since, the walker's cursor still
    // stands on that record's entry and the next step needs no key.
    std::uint64_t recordWrites = 0;
    std::uint32_t landedRecNo = 0;
    std::uint64_t landedWrites = 0;
    bool softSeek = false;
    bool found = false;

    // Defined with the orders.
    void selectOrder(int number);
    const KeyBuilder& orderKey() const;
    std::string currentKey() const;
    bool acceptRecord(std::uint32_t n);
    void landOn(std::uint32_t n);
    bool walkerStandsOnCurrent() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrior();
    void keepIndexesUp();
    void openIndex();
    // Defined with the pack.
    std::uint32_t writePackedRecords(File& out, MemoFile* newMemo, const ProgressFn& progress);

    std::string readMemo(const Field& field, const char* record) const override {
        if (!memo) return {};
        return memo->read(field_value::memoBlock(field, record));
    }

    void requireOpen() const {
        if (!dbf.isOpen() || !store) throw Error(Error::Kind::State, "The table is not open");
    }
    void requireWritable() const {
        requireOpen();
        if (!writable) {
            throw Error(Error::Kind::State, "The table " + path.string() + " is open read only");
        }
    }
    void requireRecord() const {
        requireOpen();
        if (recNo == 0) throw Error(Error::Kind::State, "There is no current record");
    }
    const Field& field(std::size_t i) const {
        if (i >= layout.size()) throw Error(Error::Kind::Field, "No such field");
        return layout[i];
    }

    void load(std::uint32_t n) {
        buffer.resize(header.recordLength);
        store->read(n, buffer.data());
        original = buffer;
        recNo = n;
        modified = false;
        appendedUnwritten = false;
    }

    void commit() {
        if (recNo == 0 || !modified) return;
        index.markInFlux();
        if (hook) {
            hook(recNo, appendedUnwritten ? nullptr : original.data(), buffer.data(),
                 appendedUnwritten);
        }
        adjustMatchCount();
        store->write(recNo, buffer.data());
        ++recordWrites;
        keepIndexesUp();
        original = buffer;
        modified = false;
        appendedUnwritten = false;
        headerDirty = true;
        if (!bulk) writeThrough();
    }

    void writeHeader() {
        if (!writable) return;
        header.recordCount = store->count();
        header.stampToday();
        std::string prefix = header.serializePrefix();
        dbf.writeAt(0, prefix.data(), prefix.size());
        std::string generation = header.serializeGeneration();
        dbf.writeAt(DbfHeader::kGenerationOffset, generation.data(), generation.size());
        unsigned char flags = header.tableFlags;
        dbf.writeAt(28, &flags, 1);
        headerDirty = false;
    }

    void writeThrough() {
        if (!writable) return;
        if (memo) memo->flush();
        store->flush();
        if (headerDirty) writeHeader();
        index.flush();
        if (single.file) single.file->flush();
        if (index.isOpen()) stampIndex();
    }

    // The index is current with the table as written: it may say so. A table
    // without a generation gets one first, so the proof can be given.
    void stampIndex() {
        if (header.generation == 0) {
            index.markInFlux();
            header.generation = header.nextGeneration();
            writeHeader();
        }
        index.stampCurrent(tableState());
    }

    TableState tableState() const { return {header.generation, store->count()}; }

    // Whether a record shows through the Deleted switch and the query.
    bool passes(const char* data, std::uint32_t n) const {
        if (!showDeleted && data[0] == '*') return false;
        if (query && !query->evaluateLogical(RecordView{data, n, this}, settings)) return false;
        return true;
    }

    // Keeps the cached match count right as a written record enters or
    // leaves the query.
    void adjustMatchCount() {
        if (!matchCount) return;
        bool wasIn = !appendedUnwritten && passes(original.data(), recNo);
        bool isIn = passes(buffer.data(), recNo);
        if (wasIn && !isIn) --*matchCount;
        if (!wasIn && isIn) ++*matchCount;
    }

    // Moves from record `from` in steps of `step` to the first visible record.
    void seekVisible(std::int64_t from, int step) {
        commit();
        for (std::int64_t n = from; n >= 1 && n <= store->count(); n += step) {
            load(static_cast<std::uint32_t>(n));
            if (passes(buffer.data(), recNo)) return;
        }
        recNo = 0;
        modified = false;
    }

    // A memo text in the table's code page; throws naming the field and the
    // first character the code page cannot hold.
    std::string memoBytes(const Field& f, std::string_view utf8) const {
        std::string bytes;
        char32_t bad = 0;
        if (!codePage->fromUtf8(utf8, bytes, &bad)) {
            throw Error(Error::Kind::Encoding,
                        "Field " + f.name + ": the character \"" + utf8Of(bad) +
                            "\" cannot be stored in code page " + codePage->name());
        }
        return bytes;
    }

    void setMemoText(std::size_t i, std::string_view utf8) {
        const Field& f = field(i);
        if (f.type != FieldType::Memo) {
            throw Error(Error::Kind::Field, "Field " + f.name + " is not a memo field");
        }
        if (!memo) throw Error(Error::Kind::State, "The table has no memo file");
        const std::string bytes = memoBytes(f, utf8);
        // Blocks the record held when it was read are never overwritten, so
        // revert() can still go back to them.
        std::uint32_t current = field_value::memoBlock(f, buffer.data());
        std::uint32_t before = field_value::memoBlock(f, original.data());
        std::uint32_t reusable = current != before ? current : 0;
        std::uint32_t block = memo->write(reusable, bytes);
        field_value::setMemoBlock(f, buffer.data(), block);
        modified = true;
    }

    // Opens the table's files. `locked`, when open, is the table file itself,
    // already locked by the caller, so no one else can take it in between.
    void openFiles(OpenMode mode, File locked = {}) {
        writable = mode == OpenMode::ReadWrite;
        if (locked.isOpen()) {
            dbf = std::move(locked);
        } else {
            dbf = File(path, writable ? File::Mode::ReadWrite : File::Mode::ReadOnly);
            dbf.lockExclusive();
        }
        header = DbfHeader::read(dbf);
        layout = RecordLayout(header.fields);
        codePage = &CodePage::fromLanguageDriver(header.languageDriver);
        openMemo();
        reconcileRecordCount();
        store = std::make_unique<RecordStore>(dbf, header.headerLength, header.recordLength,
                                              header.recordCount);
        // A record reaches the file only after the memo blocks it points to.
        store->setBeforeFileWrite([this] {
            if (memo) memo->flush();
        });
        if (headerDirty && writable) writeHeader();
        recNo = 0;
        buffer.assign(header.recordLength, ' ');
        original = buffer;
        openIndex();
    }

    void openMemo() {
        memo.reset();
        const std::optional<detail::MemoLocation> where = detail::memoLocationFor(path, header);
        if (!where) return;
        if (where->path.empty()) {
            if (!layout.hasMemo()) return;
            throw Error(Error::Kind::Format,
                        "The memo file of " + path.string() + " is missing (" + where->name + ")");
        }
        memo = MemoFile::open(where->path, where->kind, writable);
    }

    // A crash can leave the header's record count behind the records written,
    // or the file shorter than the count says: trust whole records.
    void reconcileRecordCount() {
        std::uint64_t size = dbf.size();
        if (size < header.headerLength) {
            throw Error(Error::Kind::Format,
                        "The file " + path.string() + " is not a readable table (cut short)");
        }
        std::uint64_t whole = (size - header.headerLength) / header.recordLength;
        whole = std::min<std::uint64_t>(whole, 0xFFFFFFFFull);
        std::uint32_t count = header.recordCount;
        if (count > whole) {
            count = static_cast<std::uint32_t>(whole);
        } else if (count < whole) {
            char mark = 0;
            dbf.readAt(header.headerLength + std::uint64_t(count) * header.recordLength, &mark, 1);
            if (mark != 0x1A) count = static_cast<std::uint32_t>(whole);
        }
        if (count != header.recordCount) {
            header.recordCount = count;
            headerDirty = true;
        }
    }

    void dropIndexes() {
        walker.reset();
        order = 0;
        index = StructuralIndex();
        single = SingleIndex();
    }

    // Drops everything without writing: for a table whose files changed
    // under it.
    void closeWithoutWriting() {
        dropIndexes();
        memo.reset();
        store.reset();
        dbf.close();
        recNo = 0;
        modified = false;
    }

    void closeFiles() {
        if (!store) {
            closeWithoutWriting();
            return;
        }
        try {
            commit();
            writeThrough();
        } catch (...) {
            dropIndexes();
            memo.reset();
            store.reset();
            dbf.close();
            throw;
        }
        dropIndexes();
        memo.reset();
        store.reset();
        dbf.close();
    }
};

}  // namespace xbase
