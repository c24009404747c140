// The open-index layer: cursors over compound and stand-alone compact
// indexes, single-entry upkeep checked against an ordered set, files that an
// independent reader (Perl XBase's index_dump) still reads after upkeep, and
// damaged files refused with Error(Format).
#include "xbase/index_file.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/cdx_node.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/index_pages.h"
#include "xbase/tag_tree.h"

using namespace xbase;

namespace {

using Entry = std::pair<std::string, std::uint32_t>;
using Model = std::set<Entry>;
using Entries = std::vector<Entry>;

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// What index_dump reads from one tag: keys as stored, without trailing blanks.
Entries dumpTag(const std::filesystem::path& cdx, const std::string& tag) {
    const std::string command = "index_dump --type=char '" + cdx.string() + "' " + tag + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) ADD_FAILURE() << "cannot run index_dump";
    Entries out;
    std::string line;
    int c;
    while (pipe && (c = std::fgetc(pipe.get())) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        const auto space = line.rfind(' ');
        if (space == std::string::npos) {
            ADD_FAILURE() << "index_dump said: " << line;
            return out;
        }
        out.emplace_back(withoutTrailingBlanks(line.substr(0, space)),
                         static_cast<std::uint32_t>(std::stoul(line.substr(space + 1))));
        line.clear();
    }
    return out;
}

SortedEntries fromVector(const Entries& entries) {
    auto next = std::make_shared<std::size_t>(0);
    return [&entries, next](std::string_view& key, std::uint32_t& recNo) {
        if (*next == entries.size()) return false;
        key = entries[*next].first;
        recNo = entries[(*next)++].second;
        return true;
    };
}

Entries walkForward(IndexFile& index, std::size_t tag) {
    Entries out;
    TagCursor c = index.cursor(tag);
    for (bool ok = c.first(); ok; ok = c.next()) out.emplace_back(c.key(), c.recNo());
    return out;
}

Entries walkBackward(IndexFile& index, std::size_t tag) {
    Entries out;
    TagCursor c = index.cursor(tag);
    for (bool ok = c.last(); ok; ok = c.prior()) out.emplace_back(c.key(), c.recNo());
    std::reverse(out.begin(), out.end());
    return out;
}

// Keys of the shapes that compress differently: shared stems, trailing and
// inner blanks, all blanks, Windows-1252 letters, and (for long keys) a tail
// that does not compress, so the tree grows several levels.
class KeyMaker {
public:
    KeyMaker(int keyLength, unsigned seed) : keyLength_(keyLength), rng_(seed) {}

    std::string key() {
        static const std::vector<std::string> stems = {"",
                                                       "SMITH",
                                                       "SM",
                                                       "JONES",
                                                       "J\xC9R\xD4ME",
                                                       "\xDC"
                                                       "BER",
                                                       "\x80U",
                                                       "O'BRIEN",
                                                       "A B",
                                                       "zz",
                                                       "M\xFCLLER",
                                                       "Z\xFF"};
        std::string k = stems[rng_() % stems.size()];
        if (!k.empty() && rng_() % 2) k += std::to_string(rng_() % 40);
        if (keyLength_ > 20 && !k.empty()) {
            for (int i = 0, n = static_cast<int>(rng_() % 30); i < n; ++i) {
                k += static_cast<char>('a' + rng_() % 26);
            }
        }
        k.resize(static_cast<std::size_t>(keyLength_), ' ');
        return k;
    }
    std::uint32_t recNo() {
        // Now and then a record number that needs a wider leaf entry.
        return rng_() % 50 == 0 ? 1 + rng_() % 0x3FFFFFF : 1 + rng_() % 3000;
    }
    std::mt19937& rng() { return rng_; }

private:
    int keyLength_;
    std::mt19937 rng_;
};

Entries asEntries(const Model& model) {
    return Entries(model.begin(), model.end());
}

// Seeks, each checked against the model's lower bound.
void checkSeeks(IndexFile& index, std::size_t tag, const Model& model, KeyMaker& keys) {
    TagCursor c = index.cursor(tag);
    for (int i = 0; i < 60; ++i) {
        std::string probe = keys.key();
        probe.resize(keys.rng()() % (probe.size() + 1));
        const auto expected = model.lower_bound({probe, 0});
        ASSERT_EQ(c.seek(probe), expected != model.end()) << "prefix '" << probe << "'";
        if (expected != model.end()) {
            EXPECT_EQ(Entry(c.key(), c.recNo()), *expected);
        }
    }
    for (int i = 0; i < 60; ++i) {
        Entry probe{keys.key(), keys.recNo()};
        if (i % 2 == 0 && !model.empty()) {
            probe = *std::next(model.begin(), static_cast<long>(keys.rng()() % model.size()));
        }
        const bool there = model.count(probe) == 1;
        ASSERT_EQ(c.seekEntry(probe.first, probe.second), there);
        if (there) {
            EXPECT_EQ(Entry(c.key(), c.recNo()), probe);
        }
        EXPECT_EQ(c.valid(), there);
    }
}

// Where a compound index keeps a tag's header, from its directory.
std::uint32_t tagHeaderOffset(const std::filesystem::path& file, const std::string& name) {
    File f(file, File::Mode::ReadOnly);
    cdx::PageCache pages(f, false);
    char header[1024];
    f.readExactly(0, header, sizeof header);
    std::uint32_t root = 0;
    for (int i = 3; i >= 0; --i) root = (root << 8) | static_cast<unsigned char>(header[i]);
    cdx::TagTree directory(pages, root, 10, ' ');
    std::string key = name;
    key.resize(10, ' ');
    const auto at = directory.seek(key);
    if (!at || directory.entry(*at).key != key) throw std::runtime_error("no tag " + name);
    return directory.entry(*at).recNo;
}

// How many levels the leftmost path of a tag goes down, read from the raw file.
int depthOf(const std::filesystem::path& file, std::uint32_t tagHeader) {
    const std::string bytes = readFileBytes(file);
    auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const int keyLength = static_cast<unsigned char>(bytes[tagHeader + 12]) |
                          (static_cast<unsigned char>(bytes[tagHeader + 13]) << 8);
    std::uint32_t page = le32(tagHeader);
    int depth = 1;
    while (!cdx::readHeader(bytes.data() + page).isLeaf()) {
        page = cdx::decodeInterior(bytes.data() + page, keyLength).front().child;
        ++depth;
    }
    return depth;
}

}  // namespace

// Random single-entry upkeep on two tags of a compound index, checked after
// each batch against an ordered set: both walks, seeks, and a reopen.
TEST(IndexFileUpkeep, MatchesAnOrderedSetThroughInsertsRemovesAndReopens) {
    TempDir dir;
    const auto path = dir / "t.cdx";
    const std::vector<TagInfo> tags = {{"SHORT", "NAME", 12, ' '}, {"LONG", "NAME+CITY", 60, ' '}};
    std::vector<Model> models(tags.size());
    std::vector<KeyMaker> keys = {KeyMaker(12, 1), KeyMaker(60, 2)};
    // Start from a bulk-built file, so upkeep meets the writer's layout.
    std::vector<Entries> initial(tags.size());
    for (std::size_t t = 0; t < tags.size(); ++t) {
        for (int i = 0; i < 300; ++i) models[t].insert({keys[t].key(), keys[t].recNo()});
        initial[t] = asEntries(models[t]);
    }
    writeCompoundIndex(path, tags, {fromVector(initial[0]), fromVector(initial[1])});

    auto index = IndexFile::open(path, true);
    for (int batch = 0; batch < 8; ++batch) {
        SCOPED_TRACE("batch " + std::to_string(batch));
        for (std::size_t t = 0; t < tags.size(); ++t) {
            Model& model = models[t];
            KeyMaker& k = keys[t];
            // A cursor left standing while the batch changes the tag.
            TagCursor standing = index->cursor(t);
            const Entry stoodOn =
                *std::next(model.begin(), static_cast<long>(k.rng()() % model.size()));
            ASSERT_TRUE(standing.seekEntry(stoodOn.first, stoodOn.second));
            TagCursor standingBack = standing;

            for (int op = 0; op < 700; ++op) {
                const bool grow = batch < 5 ? k.rng()() % 10 < 7 : k.rng()() % 10 < 3;
                if (grow) {
                    Entry e{k.key(), k.recNo()};
                    // Equal keys with other record numbers, now and then.
                    if (op % 5 == 0 && !model.empty()) e.first = model.rbegin()->first;
                    index->insert(t, e.first, e.second);
                    model.insert(e);
                } else if (!model.empty() && k.rng()() % 8 != 0) {
                    const Entry e =
                        *std::next(model.begin(), static_cast<long>(k.rng()() % model.size()));
                    ASSERT_TRUE(index->remove(t, e.first, e.second));
                    model.erase(e);
                } else {
                    const Entry e{k.key(), k.recNo()};
                    EXPECT_EQ(index->remove(t, e.first, e.second), model.erase(e) == 1);
                }
            }
            // Where the standing cursors go on to, the entry gone or not.
            const auto after = model.upper_bound(stoodOn);
            ASSERT_EQ(standing.next(), after != model.end());
            if (after != model.end()) {
                EXPECT_EQ(Entry(standing.key(), standing.recNo()), *after);
            }
            const auto before = model.lower_bound(stoodOn);
            ASSERT_EQ(standingBack.prior(), before != model.begin());
            if (before != model.begin()) {
                EXPECT_EQ(Entry(standingBack.key(), standingBack.recNo()), *std::prev(before));
            }
            EXPECT_EQ(walkForward(*index, t), asEntries(model));
        }
        index->flush();
        index = IndexFile::open(path, true);
        for (std::size_t t = 0; t < tags.size(); ++t) {
            SCOPED_TRACE(tags[t].name);
            const Entries expected = asEntries(models[t]);
            ASSERT_EQ(walkForward(*index, t), expected);
            ASSERT_EQ(walkBackward(*index, t), expected);
            checkSeeks(*index, t, models[t], keys[t]);
        }
    }
    // The long tag grew several levels; the independent reader agrees.
    index.reset();
    EXPECT_GE(depthOf(path, tagHeaderOffset(path, "LONG")), 4);
    for (std::size_t t = 0; t < tags.size(); ++t) {
        Entries expected;
        for (const Entry& e : models[t])
            expected.emplace_back(withoutTrailingBlanks(e.first), e.second);
        EXPECT_EQ(dumpTag(path, tags[t].name), expected) << tags[t].name;
    }
}

// Keys arriving in order (new records at the end of a table) fill each node
// before starting the next, as a bulk build would; in reverse order they
// still come out right.
TEST(IndexFileUpkeep, KeysInOrderFillNodesLikeABulkBuild) {
    TempDir dir;
    const TagInfo tag{"SEQ", "ID", 30, ' '};
    Entries entries;
    for (std::uint32_t n = 1; n <= 20000; ++n) {
        char key[31];
        std::snprintf(key, sizeof key, "CUSTOMER %08u", n);
        std::string k = key;
        k.resize(30, ' ');
        entries.emplace_back(k, n);
    }
    const Entries none;
    writeCompoundIndex(dir / "bulk.cdx", {tag}, {fromVector(entries)});
    for (const char* name : {"ascending.cdx", "descending.cdx"}) {
        SCOPED_TRACE(name);
        const auto path = dir / name;
        writeCompoundIndex(path, {tag}, {fromVector(none)});
        {
            auto index = IndexFile::open(path, true);
            if (std::string(name) == "ascending.cdx") {
                for (const Entry& e : entries) index->insert(0, e.first, e.second);
            } else {
                for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
                    index->insert(0, it->first, it->second);
                }
            }
            index->flush();
        }
        auto index = IndexFile::open(path, false);
        EXPECT_EQ(walkForward(*index, 0), entries);
        Entries dumped;
        for (const Entry& e : entries)
            dumped.emplace_back(withoutTrailingBlanks(e.first), e.second);
        EXPECT_EQ(dumpTag(path, "SEQ"), dumped);
    }
    EXPECT_LE(std::filesystem::file_size(dir / "ascending.cdx"),
              std::filesystem::file_size(dir / "bulk.cdx") * 21 / 20);
}

// A cursor whose entry changed under it goes on from where that entry was.
TEST(IndexFileCursor, GoesOnFromItsEntryAfterChanges) {
    struct Case {
        const char* name;
        Entries inserted;
        Entries removed;
        std::optional<Entry> next;
        std::optional<Entry> prior;
    };
    const Entry a{"A ", 1}, b{"B ", 2}, c{"C ", 3};
    const std::vector<Case> cases = {
        {"nothing changed", {}, {}, c, a},
        {"its entry removed", {}, {b}, c, a},
        {"an equal key before it", {{"B ", 1}}, {}, c, Entry{"B ", 1}},
        {"an equal key after it", {{"B ", 3}}, {}, Entry{"B ", 3}, a},
        {"its entry and the next removed", {}, {b, c}, std::nullopt, a},
        {"everything removed", {}, {a, b, c}, std::nullopt, std::nullopt},
        {"its entry replaced by a greater key", {{"BB", 2}}, {b}, Entry{"BB", 2}, a},
    };
    const Entries start = {a, b, c};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        writeCompoundIndex(dir / "t.cdx", {{"K", "K", 2, ' '}}, {fromVector(start)});
        auto index = IndexFile::open(dir / "t.cdx", true);
        TagCursor forward = index->cursor(0), backward = index->cursor(0);
        ASSERT_TRUE(forward.seekEntry(b.first, b.second));
        ASSERT_TRUE(backward.seekEntry(b.first, b.second));
        for (const Entry& e : test.inserted) index->insert(0, e.first, e.second);
        for (const Entry& e : test.removed) ASSERT_TRUE(index->remove(0, e.first, e.second));
        ASSERT_EQ(forward.next(), test.next.has_value());
        if (test.next) {
            EXPECT_EQ(Entry(forward.key(), forward.recNo()), *test.next);
        }
        ASSERT_EQ(backward.prior(), test.prior.has_value());
        if (test.prior) {
            EXPECT_EQ(Entry(backward.key(), backward.recNo()), *test.prior);
        }
    }
}

namespace {

std::uint32_t le32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void putLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Offsets in a two-tag index the damage cases aim at.
struct Layout {
    std::uint32_t directoryRoot, headerA, headerB, rootA, leftmostA, secondA;
    int keyLength;
};

Layout layoutOf(const std::filesystem::path& file, int keyLength) {
    const std::string bytes = readFileBytes(file);
    Layout l{};
    l.keyLength = keyLength;
    l.directoryRoot = le32At(bytes, 0);
    l.headerA = tagHeaderOffset(file, "A");
    l.headerB = tagHeaderOffset(file, "B");
    l.rootA = le32At(bytes, l.headerA);
    std::uint32_t page = l.rootA;
    while (!cdx::readHeader(bytes.data() + page).isLeaf()) {
        page = cdx::decodeInterior(bytes.data() + page, keyLength).front().child;
    }
    l.leftmostA = page;
    l.secondA = cdx::readHeader(bytes.data() + page).right;
    return l;
}

// A directory leaf naming tags A and B with these header offsets.
void rewriteDirectory(std::string& bytes, const Layout& l, std::uint32_t a, std::uint32_t b) {
    const cdx::NodeHeader header{cdx::kRoot | cdx::kLeaf, 0, cdx::kNone, cdx::kNone};
    cdx::encodeLeaf(bytes.data() + l.directoryRoot, header, {{"A         ", a}, {"B         ", b}},
                    10, ' ');
}

// Everything a reader and writer do with an index: walks both ways, seeks,
// an insert and a removal in every tag, a flush.
void useEverything(const std::filesystem::path& path) {
    auto index = IndexFile::open(path, true);
    for (std::size_t t = 0; t < index->tagCount(); ++t) {
        walkForward(*index, t);
        walkBackward(*index, t);
        TagCursor c = index->cursor(t);
        c.seek("M");
        const std::string key(static_cast<std::size_t>(index->tag(t).keyLength), 'M');
        index->insert(t, key, 7);
        index->remove(t, key, 7);
    }
    index->flush();
}

}  // namespace

TEST(IndexFileDamage, DamagedFilesAreRefusedWithFormatErrors) {
    TempDir dir;
    const int keyLength = 60;
    KeyMaker keys(keyLength, 5);
    Model model;
    for (int i = 0; i < 3000; ++i) model.insert({keys.key(), keys.recNo()});
    const Entries entries = asEntries(model);
    const auto good = dir / "good.cdx";
    writeCompoundIndex(good, {{"A", "K", keyLength, ' '}, {"B", "K", keyLength, ' '}},
                       {fromVector(entries), fromVector(entries)});
    const std::string original = readFileBytes(good);
    const Layout layout = layoutOf(good, keyLength);
    ASSERT_GE(depthOf(good, layout.headerA), 3);
    ASSERT_NE(layout.secondA, cdx::kNone);
    ASSERT_NO_THROW(useEverything(good));

    struct Damage {
        const char* name;
        std::function<void(std::string&, const Layout&)> apply;
        bool refusedAtOpen;
    };
    const std::vector<Damage> cases = {
        {"shorter than a header", [](std::string& b, const Layout&) { b.resize(700); }, true},
        {"cut off halfway", [](std::string& b, const Layout&) { b.resize(b.size() / 2); }, true},
        {"garbage root",
         [](std::string& b, const Layout& l) { std::fill_n(b.begin() + l.rootA, 512, '\xFF'); },
         true},
        {"key length 0", [](std::string& b, const Layout& l) { b[l.headerA + 12] = 0; }, true},
        {"key length 241",
         [](std::string& b, const Layout& l) { b[l.headerA + 12] = static_cast<char>(241); }, true},
        {"directory key length 0", [](std::string& b, const Layout&) { b[12] = 0; }, true},
        {"not a compact index", [](std::string& b, const Layout& l) { b[l.headerA + 14] = 0; },
         true},
        {"key expression without its end",
         [](std::string& b, const Layout& l) {
             std::fill_n(b.begin() + l.headerA + 512, 512, 'x');
         },
         true},
        {"directory points past the end",
         [](std::string& b, const Layout& l) {
             rewriteDirectory(b, l, l.headerA, static_cast<std::uint32_t>(b.size() + 4096));
         },
         true},
        {"tag headers overlap",
         [](std::string& b, const Layout& l) {
             rewriteDirectory(b, l, l.headerA, l.headerA + 512);
         },
         true},
        {"root past the end",
         [](std::string& b, const Layout& l) {
             putLe32(b, l.headerA, static_cast<std::uint32_t>(b.size() + 512));
         },
         true},
        {"root off a page boundary",
         [](std::string& b, const Layout& l) { putLe32(b, l.headerA, l.rootA + 7); }, true},
        {"root inside a tag header",
         [](std::string& b, const Layout& l) { putLe32(b, l.headerA, l.headerB); }, true},
        {"leaf sibling pointers in a loop",
         [](std::string& b, const Layout& l) {
             putLe32(b, l.secondA + 8, l.leftmostA);
             putLe32(b, l.leftmostA + 4, l.secondA);
         },
         false},
        {"a sibling pointer to the root",
         [](std::string& b, const Layout& l) { putLe32(b, l.leftmostA + 8, l.rootA); }, false},
        {"a child pointer back to the root",
         [](std::string& b, const Layout& l) {
             // Interior entries: key, record number, child (big-endian).
             const std::size_t child = l.rootA + 12 + l.keyLength + 4;
             for (int i = 0; i < 4; ++i) b[child + i] = static_cast<char>(l.rootA >> (24 - 8 * i));
         },
         false},
        {"a leaf with too many keys",
         [](std::string& b, const Layout& l) { b[l.leftmostA + 2] = b[l.leftmostA + 3] = '\xFF'; },
         false},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        std::string bytes = original;
        damage.apply(bytes, layout);
        const auto path = dir / "damaged.cdx";
        writeFileBytes(path, bytes);
        try {
            if (damage.refusedAtOpen) {
                IndexFile::open(path, true);
            } else {
                useEverything(path);
            }
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Format) << e.what();
            EXPECT_NE(std::string(e.what()).find("damaged.cdx"), std::string::npos) << e.what();
        }
    }
}

// A stand-alone index made empty, filled, thinned and read back.
TEST(IndexFileSingle, StandAloneIndexIsCreatedFilledAndWalked) {
    TempDir dir;
    const auto path = dir / "names.idx";
    KeyMaker keys(20, 9);
    Model model;
    {
        auto index = IndexFile::createSingle(path, {"whatever", "UPPER(NAME)", 20, ' '});
        EXPECT_FALSE(index->isCompound());
        EXPECT_TRUE(walkForward(*index, 0).empty());
        for (int i = 0; i < 3000; ++i) {
            const Entry e{keys.key(), keys.recNo()};
            index->insert(0, e.first, e.second);
            model.insert(e);
        }
        for (int i = 0; i < 1000; ++i) {
            const Entry e =
                *std::next(model.begin(), static_cast<long>(keys.rng()() % model.size()));
            ASSERT_TRUE(index->remove(0, e.first, e.second));
            model.erase(e);
        }
        index->flush();
    }
    auto index = IndexFile::open(path, false);
    EXPECT_FALSE(index->isCompound());
    ASSERT_EQ(index->tagCount(), 1u);
    EXPECT_EQ(index->tag(0).name, "NAMES");
    EXPECT_EQ(index->tag(0).expression, "UPPER(NAME)");
    EXPECT_EQ(index->tag(0).keyLength, 20);
    EXPECT_EQ(index->findTag("names"), std::optional<std::size_t>(0));
    EXPECT_EQ(walkForward(*index, 0), asEntries(model));
    EXPECT_EQ(walkBackward(*index, 0), asEntries(model));
    checkSeeks(*index, 0, model, keys);

    // Read-only, and keys must be the tag's length.
    EXPECT_THROW(index->insert(0, model.begin()->first, 1), Error);
    auto writable = IndexFile::open(path, true);
    EXPECT_THROW(writable->insert(0, "SHORT", 1), Error);
    const Entries none;
    EXPECT_THROW(writable->addTag({"X", "X", 1, ' '}, fromVector(none)), Error);
}

// Adding, replacing and removing tags rewrites the file with every other tag's
// entries, changes not yet flushed included, in the order the tags were made.
TEST(IndexFileTags, TagsAreAddedReplacedAndRemovedKeepingTheOthers) {
    TempDir dir;
    const auto path = dir / "t.cdx";
    KeyMaker keys(16, 21);
    std::map<std::string, Model> models;
    auto sorted = [&](const std::string& name, int count) {
        Model& m = models[name];
        m.clear();
        for (int i = 0; i < count; ++i) m.insert({keys.key(), keys.recNo()});
        return asEntries(m);
    };
    const Entries first = sorted("FIRST", 500), second = sorted("SECOND", 800);
    writeCompoundIndex(path, {{"FIRST", "A", 16, ' '}, {"SECOND", "B", 16, ' '}},
                       {fromVector(first), fromVector(second)});
    auto index = IndexFile::open(path, true);
    for (int i = 0; i < 300; ++i) {
        const Entry e{keys.key(), keys.recNo()};
        index->insert(1, e.first, e.second);
        models["SECOND"].insert(e);
    }
    auto names = [&] {
        std::vector<std::string> out;
        for (std::size_t t = 0; t < index->tagCount(); ++t) out.push_back(index->tag(t).name);
        return out;
    };
    auto expectContents = [&](const std::vector<std::string>& expected) {
        ASSERT_EQ(names(), expected);
        for (std::size_t t = 0; t < expected.size(); ++t) {
            EXPECT_EQ(walkForward(*index, t), asEntries(models[expected[t]])) << expected[t];
        }
    };

    const Entries third = sorted("THIRD", 2000);
    index->addTag({"third", "C+D", 16, ' '}, fromVector(third));
    expectContents({"FIRST", "SECOND", "THIRD"});
    EXPECT_EQ(index->tag(2).expression, "C+D");

    const Entries replaced = sorted("SECOND", 100);
    index->addTag({"Second", "B2", 16, ' '}, fromVector(replaced));
    expectContents({"FIRST", "SECOND", "THIRD"});
    EXPECT_EQ(index->tag(1).expression, "B2");

    index->removeTag("first");
    expectContents({"SECOND", "THIRD"});
    EXPECT_THROW(index->removeTag("FIRST"), Error);

    index = IndexFile::open(path, false);
    expectContents({"SECOND", "THIRD"});
    Entries dumped;
    for (const Entry& e : models["THIRD"])
        dumped.emplace_back(withoutTrailingBlanks(e.first), e.second);
    EXPECT_EQ(dumpTag(path, "THIRD"), dumped);
}

// With a cache far smaller than the tree, nodes are written back and read
// again all the time; the tree must come out the same.
TEST(IndexFileUpkeep, SmallPageCacheWritesBackAndRereadsNodes) {
    TempDir dir;
    const auto path = dir / "t.cdx";
    const int keyLength = 40;
    const Entries none;
    writeCompoundIndex(path, {{"T", "K", keyLength, ' '}}, {fromVector(none)});
    const std::uint32_t header = tagHeaderOffset(path, "T");
    KeyMaker keys(keyLength, 33);
    Model model;
    {
        File file(path, File::Mode::ReadWrite);
        cdx::PageCache pages(file, true, 16 * 1024);
        pages.reserve(0, 1024);
        pages.reserve(header, 1024);
        const std::string bytes = readFileBytes(path);
        cdx::TagTree tree(pages, le32At(bytes, header), keyLength, ' ');
        std::size_t mostCached = 0;
        for (int i = 0; i < 6000; ++i) {
            if (i % 3 == 2 && !model.empty()) {
                const Entry e =
                    *std::next(model.begin(), static_cast<long>(keys.rng()() % model.size()));
                ASSERT_TRUE(tree.remove(e.first, e.second));
                model.erase(e);
            } else {
                const Entry e{keys.key(), keys.recNo()};
                tree.insert(e.first, e.second);
                model.insert(e);
            }
            pages.trim();
            mostCached = std::max(mostCached, pages.cachedNodes());
        }
        EXPECT_LT(mostCached, 100u);
        pages.flush();
        char root[4];
        for (int i = 0; i < 4; ++i) root[i] = static_cast<char>((tree.root() >> (8 * i)) & 0xFF);
        file.writeAt(header, root, 4);
    }
    auto index = IndexFile::open(path, false);
    EXPECT_EQ(walkForward(*index, 0), asEntries(model));
    EXPECT_EQ(walkBackward(*index, 0), asEntries(model));
}
