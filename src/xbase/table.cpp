#include "table.h"

#include <cstdio>
#include <cstring>

#include "dbf_header.h"
#include "field_value.h"
#include "file_io.h"
#include "memo_file.h"
#include "record_store.h"

namespace xbase {

namespace fs = std::filesystem;

namespace {

// Suffix of the files a pack writes before it renames them into place.
constexpr const char* kPackSuffix = ".packtmp";

std::optional<MemoFile::Kind> memoKindOf(std::uint8_t version) {
    switch (version) {
        case 0x83:
            return MemoFile::Kind::DbtIII;
        case 0x8B:
        case 0xCB:
        case 0x8E:
            return MemoFile::Kind::DbtIV;
        case 0xF5:
        case 0xFB:
        case 0x30:
        case 0x31:
        case 0x32:
            return MemoFile::Kind::Fpt;
        default:
            return std::nullopt;
    }
}

// The memo file name for a table: same base name, the extension in the
// table name's letter case.
std::string memoNameFor(const fs::path& table, const char* ext) {
    std::string extension = table.extension().string();
    bool lower = !extension.empty() && extension.size() > 1 &&
                 std::islower(static_cast<unsigned char>(extension[1]));
    std::string e = ext;
    if (lower) {
        for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return table.stem().string() + e;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

// A pack replaces the memo file first and the table second. When a crash
// stopped it in between, the table's replacement is complete and waiting:
// finish the job. When both replacements are still there, the old files are
// untouched and the leftovers go.
void recoverInterruptedPack(const fs::path& table, const fs::path& memo) {
    std::error_code ec;
    fs::path tableTemp = withSuffix(table, kPackSuffix);
    if (!fs::exists(tableTemp, ec)) return;
    bool memoTempLeft = !memo.empty() && fs::exists(withSuffix(memo, kPackSuffix), ec);
    if (!memo.empty() && !memoTempLeft) {
        fs::rename(tableTemp, table, ec);
    } else {
        fs::remove(tableTemp, ec);
        if (!memo.empty()) fs::remove(withSuffix(memo, kPackSuffix), ec);
    }
}

}  // namespace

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

    std::string readMemo(const Field& field, const char* record) const override {
        if (!memo) return {};
        return memo->read(field_value::memoBlock(field, record));
    }

    void requireOpen() const {
        if (!dbf.isOpen()) throw Error(Error::Kind::State, "The table is not open");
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
        if (hook) {
            hook(recNo, appendedUnwritten ? nullptr : original.data(), buffer.data(),
                 appendedUnwritten);
        }
        store->write(recNo, buffer.data());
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
        unsigned char flags = header.tableFlags;
        dbf.writeAt(28, &flags, 1);
        headerDirty = false;
    }

    void writeThrough() {
        if (!writable) return;
        if (memo) memo->flush();
        store->flush();
        if (headerDirty) writeHeader();
    }

    bool visible(std::uint32_t n) {
        if (showDeleted) return true;
        char flag = 0;
        if (n == recNo) {
            flag = buffer[0];
        } else {
            std::vector<char> tmp(header.recordLength);
            store->read(n, tmp.data());
            flag = tmp[0];
        }
        return flag != '*';
    }

    // Moves from record `from` in steps of `step` to the first visible record.
    void seekVisible(std::int64_t from, int step) {
        commit();
        for (std::int64_t n = from; n >= 1 && n <= store->count(); n += step) {
            load(static_cast<std::uint32_t>(n));
            if (showDeleted || buffer[0] != '*') return;
        }
        recNo = 0;
        modified = false;
    }

    void setMemoText(std::size_t i, std::string_view utf8) {
        const Field& f = field(i);
        if (f.type != FieldType::Memo) {
            throw Error(Error::Kind::Field, "Field " + f.name + " is not a memo field");
        }
        if (!memo) throw Error(Error::Kind::State, "The table has no memo file");
        std::string bytes;
        char32_t bad = 0;
        if (!codePage->fromUtf8(utf8, bytes, &bad)) {
            throw Error(Error::Kind::Encoding,
                        "Field " + f.name + ": the character \"" + utf8Of(bad) +
                            "\" cannot be stored in code page " + codePage->name());
        }
        // Blocks the record held when it was read are never overwritten, so
        // revert() can still go back to them.
        std::uint32_t current = field_value::memoBlock(f, buffer.data());
        std::uint32_t before = field_value::memoBlock(f, original.data());
        std::uint32_t reusable = current != before ? current : 0;
        std::uint32_t block = memo->write(reusable, bytes);
        field_value::setMemoBlock(f, buffer.data(), block);
        modified = true;
    }

    void openFiles(OpenMode mode) {
        writable = mode == OpenMode::ReadWrite;
        dbf = File(path, writable ? File::Mode::ReadWrite : File::Mode::ReadOnly);
        dbf.lockExclusive();
        header = DbfHeader::read(dbf);
        layout = RecordLayout(header.fields);
        codePage = &CodePage::fromLanguageDriver(header.languageDriver);
        openMemo();
        reconcileRecordCount();
        store = std::make_unique<RecordStore>(dbf, header.headerLength, header.recordLength,
                                              header.recordCount);
        if (headerDirty && writable) writeHeader();
        recNo = 0;
        buffer.assign(header.recordLength, ' ');
        original = buffer;
    }

    fs::path memoPathFor(const char* ext) const {
        return findIgnoringCase(path.parent_path(), memoNameFor(path, ext));
    }

    void openMemo() {
        memo.reset();
        std::optional<MemoFile::Kind> kind = memoKindOf(header.version);
        bool needed = layout.hasMemo();
        if (!kind && !needed) return;
        fs::path fpt = memoPathFor(".FPT"), dbt = memoPathFor(".DBT");
        if (!kind) kind = !fpt.empty() ? MemoFile::Kind::Fpt : MemoFile::Kind::DbtIII;
        fs::path file = *kind == MemoFile::Kind::Fpt ? fpt : dbt;
        if (file.empty()) {
            if (!needed) return;
            throw Error(Error::Kind::Format,
                        "The memo file of " + path.string() + " is missing (" +
                            memoNameFor(path, *kind == MemoFile::Kind::Fpt ? ".FPT" : ".DBT") +
                            ")");
        }
        memo = MemoFile::open(file, *kind, writable);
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

    void closeFiles() {
        if (!dbf.isOpen()) return;
        try {
            commit();
            writeThrough();
        } catch (...) {
            memo.reset();
            store.reset();
            dbf.close();
            throw;
        }
        memo.reset();
        store.reset();
        dbf.close();
    }
};

Table::Table(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&& other) noexcept {
    if (this != &other) {
        try {
            close();
        } catch (...) {
        }
        d_ = std::move(other.d_);
    }
    return *this;
}
Table::~Table() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers who care call close() first.
    }
}

Table Table::open(const fs::path& path, OpenMode mode) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        throw Error(Error::Kind::Io, "File " + path.string() + " not found");
    }
    if (mode == OpenMode::ReadWrite) {
        // Only repair with the table locked by us, so no one else is mid-pack.
        File guard(path, File::Mode::ReadWrite);
        guard.lockExclusive();
        DbfHeader h = DbfHeader::read(guard);
        fs::path memo;
        if (memoKindOf(h.version) == MemoFile::Kind::Fpt) {
            memo = findIgnoringCase(path.parent_path(), memoNameFor(path, ".FPT"));
        }
        guard.close();
        recoverInterruptedPack(path, memo);
    }
    impl->openFiles(mode);
    return Table(std::move(impl));
}

Table Table::create(const fs::path& path, const std::vector<FieldSpec>& fields,
                    const CreateOptions& options) {
    const CodePage& cp = CodePage::get(options.codePage);
    DbfHeader header = DbfHeader::forNewTable(fields, cp.languageDriver());
    RecordLayout layout(header.fields);
    fs::path memoPath;
    if (layout.hasMemo()) {
        memoPath = path.parent_path() / memoNameFor(path, ".FPT");
        std::error_code ec;
        if (fs::exists(memoPath, ec)) {
            throw Error(Error::Kind::Io, "The memo file " + memoPath.string() +
                                             " already exists; remove or rename it first");
        }
    }
    {
        File file(path, File::Mode::CreateNew);
        try {
            file.lockExclusive();
            std::string bytes = header.serialize();
            bytes += '\x1A';
            file.writeAt(0, bytes.data(), bytes.size());
            if (!memoPath.empty()) MemoFile::createFpt(memoPath);
        } catch (...) {
            file.close();
            std::error_code ec;
            fs::remove(path, ec);
            throw;
        }
    }
    return open(path);
}

void Table::close() {
    if (d_) d_->closeFiles();
}

bool Table::isOpen() const {
    return d_ && d_->dbf.isOpen();
}
const fs::path& Table::path() const {
    return d_->path;
}
fs::path Table::memoPath() const {
    return d_->memo ? d_->memo->path() : fs::path();
}
std::uint8_t Table::version() const {
    return d_->header.version;
}
std::string Table::versionName() const {
    return dbfVersionName(d_->header.version);
}
const CodePage& Table::codePage() const {
    return *d_->codePage;
}
const RecordLayout& Table::layout() const {
    return d_->layout;
}

std::optional<std::size_t> Table::fieldIndex(std::string_view name) const {
    return d_->layout.find(name);
}

std::size_t Table::requireField(std::string_view name) const {
    auto i = d_->layout.find(name);
    if (!i) {
        throw Error(Error::Kind::Field, "The table " + d_->path.filename().string() +
                                            " has no field " + std::string(name));
    }
    return *i;
}

std::uint32_t Table::recordCount() const {
    d_->requireOpen();
    return d_->store->count();
}

bool Table::hasStructuralIndex() const {
    return (d_->header.tableFlags & DbfHeader::kStructuralIndex) != 0;
}

void Table::setStructuralIndex(bool on) {
    d_->requireWritable();
    std::uint8_t flags = d_->header.tableFlags;
    flags = on ? (flags | DbfHeader::kStructuralIndex) : (flags & ~DbfHeader::kStructuralIndex);
    if (flags == d_->header.tableFlags) return;
    d_->header.tableFlags = flags;
    d_->writeHeader();
}

std::uint32_t Table::recNo() const {
    d_->requireOpen();
    return d_->recNo == 0 ? d_->store->count() + 1 : d_->recNo;
}

bool Table::eof() const {
    return d_->recNo == 0;
}
bool Table::bof() const {
    return d_->bof;
}

void Table::go(std::uint32_t n) {
    d_->requireOpen();
    d_->commit();
    d_->bof = false;
    if (n >= 1 && n <= d_->store->count()) {
        d_->load(n);
    } else {
        d_->recNo = 0;
    }
}

void Table::first() {
    d_->requireOpen();
    d_->bof = false;
    d_->seekVisible(1, +1);
}

void Table::last() {
    d_->requireOpen();
    d_->bof = false;
    d_->seekVisible(d_->store->count(), -1);
}

void Table::next() {
    d_->requireOpen();
    d_->bof = false;
    if (d_->recNo == 0) return;
    d_->seekVisible(std::int64_t(d_->recNo) + 1, +1);
}

void Table::prior() {
    d_->requireOpen();
    std::int64_t from = d_->recNo == 0 ? std::int64_t(d_->store->count()) : d_->recNo - 1;
    std::uint32_t was = d_->recNo;
    d_->seekVisible(from, -1);
    if (d_->recNo == 0) {
        // Before the first record: stay on it and report the beginning.
        d_->bof = true;
        if (was != 0) {
            d_->load(was);
        } else {
            d_->seekVisible(1, +1);
        }
    } else {
        d_->bof = false;
    }
}

void Table::setShowDeleted(bool show) {
    d_->showDeleted = show;
}
bool Table::showDeleted() const {
    return d_->showDeleted;
}

std::string Table::getString(std::size_t i) const {
    d_->requireRecord();
    const Field& f = d_->field(i);
    if (f.isMemoLike()) return getMemo(i);
    return field_value::text(f, d_->buffer.data(), *d_->codePage);
}

double Table::getNumber(std::size_t i) const {
    d_->requireRecord();
    return field_value::number(d_->field(i), d_->buffer.data());
}

bool Table::getLogical(std::size_t i) const {
    d_->requireRecord();
    return field_value::logical(d_->field(i), d_->buffer.data());
}

std::string Table::getMemo(std::size_t i) const {
    d_->requireRecord();
    const Field& f = d_->field(i);
    if (!f.isMemoLike()) {
        throw Error(Error::Kind::Field, "Field " + f.name + " is not a memo field");
    }
    return d_->codePage->toUtf8(d_->readMemo(f, d_->buffer.data()));
}

bool Table::isDeleted() const {
    d_->requireRecord();
    return d_->buffer[0] == '*';
}

RecordView Table::view() const {
    d_->requireRecord();
    return RecordView{d_->buffer.data(), d_->recNo, d_.get()};
}

const MemoReader& Table::memoReader() const {
    return *d_;
}

void Table::setString(std::size_t i, std::string_view utf8) {
    d_->requireWritable();
    d_->requireRecord();
    const Field& f = d_->field(i);
    if (f.type == FieldType::Memo) return d_->setMemoText(i, utf8);
    field_value::setText(f, d_->buffer.data(), utf8, *d_->codePage);
    d_->modified = true;
}

void Table::setNumber(std::size_t i, double value) {
    d_->requireWritable();
    d_->requireRecord();
    field_value::setNumber(d_->field(i), d_->buffer.data(), value);
    d_->modified = true;
}

void Table::setLogical(std::size_t i, bool value) {
    d_->requireWritable();
    d_->requireRecord();
    field_value::setLogical(d_->field(i), d_->buffer.data(), value);
    d_->modified = true;
}

void Table::setDate(std::size_t i, std::string_view yyyymmdd) {
    d_->requireWritable();
    d_->requireRecord();
    field_value::setDate(d_->field(i), d_->buffer.data(), yyyymmdd);
    d_->modified = true;
}

void Table::setMemo(std::size_t i, std::string_view utf8) {
    d_->requireWritable();
    d_->requireRecord();
    d_->setMemoText(i, utf8);
}

void Table::clearField(std::size_t i) {
    d_->requireWritable();
    d_->requireRecord();
    const Field& f = d_->field(i);
    if (f.type == FieldType::Memo) {
        field_value::setMemoBlock(f, d_->buffer.data(), 0);
    } else {
        field_value::clear(f, d_->buffer.data());
    }
    d_->modified = true;
}

void Table::append() {
    d_->requireWritable();
    d_->commit();
    d_->bof = false;
    std::vector<char> blank(d_->header.recordLength, ' ');
    d_->store->write(d_->store->count() + 1, blank.data());
    d_->headerDirty = true;
    d_->recNo = d_->store->count();
    d_->buffer = blank;
    d_->original = blank;
    d_->modified = true;
    d_->appendedUnwritten = true;
}

void Table::deleteRecord() {
    d_->requireWritable();
    d_->requireRecord();
    d_->buffer[0] = '*';
    d_->modified = true;
    d_->commit();
}

void Table::recall() {
    d_->requireWritable();
    d_->requireRecord();
    d_->buffer[0] = ' ';
    d_->modified = true;
    d_->commit();
}

void Table::commit() {
    d_->requireOpen();
    d_->commit();
}

void Table::revert() {
    d_->requireOpen();
    if (d_->recNo == 0 || !d_->modified) return;
    d_->buffer = d_->original;
    if (d_->appendedUnwritten) {
        d_->commit();  // the blank record stays, and index upkeep learns of it
    } else {
        d_->modified = false;
    }
}

bool Table::isModified() const {
    return d_->modified;
}

void Table::flush() {
    d_->requireOpen();
    d_->commit();
    d_->writeThrough();
}

void Table::setBulkWrite(bool on) {
    d_->requireOpen();
    d_->bulk = on;
    if (!on) d_->writeThrough();
}

void Table::zap() {
    d_->requireWritable();
    d_->recNo = 0;
    d_->modified = false;
    d_->store->clear();
    if (d_->memo) d_->memo->clear();
    d_->headerDirty = true;
    d_->writeHeader();
}

void Table::scan(const std::function<bool(const RecordView&)>& fn) {
    d_->requireOpen();
    d_->commit();
    d_->writeThrough();
    RecordView view{nullptr, 0, d_.get()};
    d_->store->scan([&](const char* record, std::uint32_t n) {
        view.data = record;
        view.recNo = n;
        return fn(view);
    });
}

void Table::setWriteHook(WriteHook hook) {
    d_->hook = std::move(hook);
}

void Table::pack(const ProgressFn& progress) {
    d_->requireWritable();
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
            if (!progress || total == 0) return;
            int percent = static_cast<int>(std::uint64_t(done) * 100 / total);
            if (percent != lastPercent) progress(lastPercent = percent);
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
        if (d_->memo) fs::rename(memoTemp, d_->memo->path());
        fs::rename(tableTemp, d_->path);
        syncDirectory(d_->path.parent_path());
    } catch (...) {
        removeTemps();
        throw;
    }
    d_->memo.reset();
    d_->store.reset();
    d_->openFiles(OpenMode::ReadWrite);
    if (progress) progress(100);
}

void Table::copyStructure(const fs::path& target) const {
    d_->requireOpen();
    std::vector<FieldSpec> specs;
    for (const Field& f : d_->layout.fields()) {
        if (field_value::isReadOnlyType(f.type)) {
            throw Error(Error::Kind::Field, "Field " + f.name + " has a type (" +
                                                std::string(1, static_cast<char>(f.type)) +
                                                ") that can only be read");
        }
        specs.push_back({f.name, f.type, f.width, f.decimals});
    }
    Table copy = create(target, specs, CreateOptions{d_->codePage->id()});
    copy.close();
}

}  // namespace xbase
