#include "table.h"

#include <cstdio>
#include <cstring>

#include "table_impl.h"

namespace xbase {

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
    // Leftovers of an interrupted pack are dealt with under the table's lock,
    // which is then kept, so no one else can start a pack in between.
    const File::Mode fileMode =
        mode == OpenMode::ReadWrite ? File::Mode::ReadWrite : File::Mode::ReadOnly;
    File locked(path, fileMode);
    locked.lockExclusive();
    if (std::optional<File> finished = detail::recoverInterruptedWork(path, fileMode)) {
        locked = std::move(*finished);
    }
    impl->openFiles(mode, std::move(locked));
    return Table(std::move(impl));
}

Table Table::create(const fs::path& path, const std::vector<FieldDeclaration>& fields,
                    const CreateOptions& options) {
    const CodePage& cp = CodePage::get(options.codePage);
    DbfHeader header = DbfHeader::forNewTable(fields, cp.languageDriver());
    header.generation = header.nextGeneration();
    RecordLayout layout(header.fields);
    fs::path memoPath;
    if (layout.hasMemo()) {
        memoPath = path.parent_path() / companionName(path, ".FPT");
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
std::uint8_t Table::languageDriver() const {
    return d_->header.languageDriver;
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
    return d_->store->count() + (d_->appendedUnwritten ? 1 : 0);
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
    d_->moveFirst();
}

void Table::last() {
    d_->requireOpen();
    d_->bof = false;
    d_->moveLast();
}

void Table::next() {
    d_->requireOpen();
    d_->bof = false;
    if (d_->recNo == 0) return;
    d_->moveNext();
}

void Table::prior() {
    d_->requireOpen();
    const std::uint32_t was = d_->recNo;
    if (was == 0) {
        d_->moveLast();
    } else {
        d_->movePrior();
    }
    if (d_->recNo == 0) {
        // Before the first record: stay on it and report the beginning.
        d_->bof = true;
        if (was != 0) {
            d_->load(was);
        } else {
            d_->moveFirst();
        }
    } else {
        d_->bof = false;
    }
}

void Table::setShowDeleted(bool show) {
    d_->showDeleted = show;
    d_->matchCount.reset();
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

std::optional<std::string> Table::refusal(std::size_t i, std::string_view utf8) const {
    const Field& f = d_->field(i);
    try {
        if (f.type == FieldType::Memo) {
            d_->memoBytes(f, utf8);
            return std::nullopt;
        }
        // The setter itself, on a scratch record.
        std::vector<char> scratch(d_->header.recordLength, ' ');
        field_value::setText(f, scratch.data(), utf8, *d_->codePage);
    } catch (const Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

void Table::append() {
    d_->requireWritable();
    d_->commit();
    d_->bof = false;
    // The new record reaches the file with its values, when it is committed:
    // a kill before then leaves no blank record behind.
    const std::vector<char> blank(d_->header.recordLength, ' ');
    d_->recNo = d_->store->count() + 1;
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
    if (!on) d_->commit();
    d_->index.setDeferred(on);
    if (!on) d_->writeThrough();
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

}  // namespace xbase
