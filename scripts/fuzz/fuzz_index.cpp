// Fuzz target for the compact index reader and its upkeep: compound (CDX)
// and stand-alone (IDX) files alike, since the header says which.
//
// Input: the index file, whole. It is opened for writing; every tag is
// walked both ways and sought in; entries made from the input's own bytes
// are inserted and removed, with a cursor left standing across the changes;
// the file is flushed, a compound one also gets a tag added and removed, and
// what was written is opened and walked again. Only xbase::Error may come
// out of the engine; anything else is a finding.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_work_dir.h"
#include "xbase/error.h"
#include "xbase/index_file.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class Fn>
void attempt(Fn&& fn) {
    try {
        fn();
    } catch (const xbase::Error&) {
        // Refusing damaged input is the expected outcome.
    }
}

// Keys and record numbers drawn from the input (from its end back, where the
// last nodes are), so the fuzzer steers them.
class Source {
public:
    explicit Source(std::string_view data) : data_(data) {}
    unsigned char byte() {
        if (data_.empty()) return 0;
        return static_cast<unsigned char>(data_[data_.size() - 1 - next_++ % data_.size()]);
    }
    std::string key(int length) {
        std::string k(static_cast<std::size_t>(length), ' ');
        const int used = byte() % (length + 1);
        for (int i = 0; i < used; ++i) k[static_cast<std::size_t>(i)] = static_cast<char>(byte());
        return k;
    }
    std::uint32_t recNo() {
        std::uint32_t v = byte();
        if (byte() & 1) v = (v << 16) | (std::uint32_t(byte()) << 8) | byte();
        return v;
    }

private:
    std::string_view data_;
    std::size_t next_ = 0;
};

void walk(xbase::IndexFile& index, std::size_t tag) {
    attempt([&] {
        xbase::TagCursor c = index.cursor(tag);
        for (bool ok = c.first(); ok; ok = c.next()) (void)c.recNo();
    });
    attempt([&] {
        xbase::TagCursor c = index.cursor(tag);
        for (bool ok = c.last(); ok; ok = c.prior()) (void)c.key();
    });
}

void insertSome(xbase::IndexFile& index, std::size_t tag, Source& source, int count,
                std::vector<std::pair<std::string, std::uint32_t>>& added) {
    const int length = index.tag(tag).keyLength;
    for (int i = 0; i < count; ++i) {
        const std::string key = source.key(length);
        const std::uint32_t recNo = source.recNo();
        attempt([&] {
            index.insert(tag, key, recNo);
            added.emplace_back(key, recNo);
        });
    }
}

// Inserts and removals in turn, so that emptied nodes leave the tree and
// their pages are taken again; now and then the tag is emptied altogether.
void change(xbase::IndexFile& index, std::size_t tag, Source& source) {
    const int length = index.tag(tag).keyLength;
    xbase::TagCursor standing = index.cursor(tag);
    attempt([&] { standing.seek(source.key(length)); });
    std::vector<std::pair<std::string, std::uint32_t>> added;
    insertSome(index, tag, source, 24, added);
    for (std::size_t i = 0; i < added.size(); i += 2) {
        attempt([&] { index.remove(tag, added[i].first, added[i].second); });
    }
    attempt([&] { index.remove(tag, source.key(length), source.recNo()); });
    if (source.byte() % 4 == 0) {
        std::vector<std::pair<std::string, std::uint32_t>> present;
        attempt([&] {
            xbase::TagCursor c = index.cursor(tag);
            for (bool ok = c.first(); ok && present.size() < 4000; ok = c.next()) {
                present.emplace_back(std::string(c.key()), c.recNo());
            }
        });
        for (const auto& entry : present) {
            attempt([&] { index.remove(tag, entry.first, entry.second); });
        }
    }
    attempt([&] { standing.next(); });
    attempt([&] { standing.prior(); });
    insertSome(index, tag, source, 16, added);
    attempt([&] {
        xbase::TagCursor c = index.cursor(tag);
        if (!added.empty()) c.seekEntry(added.back().first, added.back().second);
        c.seek(std::string(1, static_cast<char>(source.byte())));
        c.seek(source.key(length + 1));
    });
}

void exercise(const fs::path& path, std::string_view data) {
    std::unique_ptr<xbase::IndexFile> index;
    try {
        index = xbase::IndexFile::open(path, true);
    } catch (const xbase::Error&) {
        return;
    }
    Source source(data);
    for (std::size_t t = 0; t < index->tagCount(); ++t) {
        (void)index->findTag(index->tag(t).name);
        walk(*index, t);
        change(*index, t, source);
        walk(*index, t);
    }
    attempt([&] { index->flush(); });
    if (index->isCompound()) {
        const std::vector<std::pair<std::string, std::uint32_t>> entries = {
            {"ADDED A", 1}, {"ADDED B", 2}, {"ADDED B", 3}};
        std::size_t next = 0;
        attempt([&] {
            index->addTag({"FUZZADD", "NAME", 7, ' '},
                          [&](std::string_view& key, std::uint32_t& recNo) {
                              if (next == entries.size()) return false;
                              key = entries[next].first;
                              recNo = entries[next++].second;
                              return true;
                          });
        });
        for (std::size_t t = 0; t < index->tagCount(); ++t) walk(*index, t);
        attempt([&] { index->removeTag("fuzzadd"); });
    }
    index.reset();

    // What was written must open and read again, or be refused.
    attempt([&] {
        auto again = xbase::IndexFile::open(path, false);
        for (std::size_t t = 0; t < again->tagCount(); ++t) walk(*again, t);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzWorkDir work("fuzz-index-");
    const fs::path path = work.path() / "t.cdx";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile(path, bytes);
    exercise(path, bytes);
    return 0;
}
