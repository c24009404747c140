// The open-index layer: cursors over compound and stand-alone compact
// indexes, single-entry upkeep checked against an ordered set, files that an
// independent reader (Perl XBase's index_dump) still reads after upkeep.
#include "xbase/index_file.h"

#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "index_test_support.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/index_stamp.h"

using namespace xbase;
using namespace xbase::indextest;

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
                    // Record numbers that need the widest leaf entries.
                    if (op % 97 == 0) e.second = 0xFFFFFFFFu - static_cast<std::uint32_t>(op);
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

// Changes applied many at once, as bulk writing does: a leaf takes its whole
// share in one merge, splitting into many parts or emptying, and the tree
// ends as single changes would leave it.
TEST(IndexFileUpkeep, ChangesAppliedAtOnceMatchAnOrderedSet) {
    TempDir dir;
    const auto path = dir / "t.cdx";
    const std::vector<TagInfo> tags = {{"LONG", "NAME+CITY", 60, ' '}};
    Model model;
    KeyMaker keys(60, 9);
    for (int i = 0; i < 400; ++i) model.insert({keys.key(), keys.recNo()});
    writeCompoundIndex(path, tags, {fromVector(asEntries(model))});

    // Applies `changes` (any order; the last change to an entry counts) to
    // the index and the model.
    auto apply = [&](IndexFile& index, std::vector<std::pair<Entry, bool>> changes) {
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<cdx::KeyChange> sorted;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const auto& [entry, insert] = changes[i];
            if (insert) {
                model.insert(entry);
            } else {
                model.erase(entry);
            }
            if (i + 1 < changes.size() && changes[i + 1].first == entry) continue;
            sorted.push_back({entry.first, entry.second, insert});
        }
        index.apply(0, sorted);
    };
    auto present = [&] {
        return *std::next(model.begin(), static_cast<long>(keys.rng()() % model.size()));
    };
    struct Batch {
        const char* name;
        std::function<std::vector<std::pair<Entry, bool>>()> make;
    };
    const std::vector<Batch> batches = {
        {"many keys after the last: the last leaf splits into many parts",
         [&] {
             std::vector<std::pair<Entry, bool>> c;
             for (int i = 0; i < 3000; ++i) c.push_back({{"~" + keys.key().substr(1), keys.recNo()}, true});
             return c;
         }},
        {"a mix with inserts of present and removes of absent entries",
         [&] {
             std::vector<std::pair<Entry, bool>> c;
             for (int i = 0; i < 2000; ++i) {
                 switch (keys.rng()() % 4) {
                     case 0: c.push_back({present(), true}); break;
                     case 1: c.push_back({present(), false}); break;
                     case 2: c.push_back({{keys.key(), keys.recNo()}, false}); break;
                     default: c.push_back({{keys.key(), keys.recNo()}, true}); break;
                 }
             }
             return c;
         }},
        {"an entry removed and put back, and put in and removed",
         [&] {
             const Entry e = present(), fresh{keys.key(), keys.recNo()};
             return std::vector<std::pair<Entry, bool>>{
                 {e, false}, {fresh, true}, {e, true}, {fresh, false}};
         }},
        {"all but a few removed: leaves empty and levels fold",
         [&] {
             std::vector<std::pair<Entry, bool>> c;
             for (const Entry& e : model) {
                 if (keys.rng()() % 50 != 0) c.push_back({e, false});
             }
             return c;
         }},
        {"keys before the first",
         [&] {
             std::vector<std::pair<Entry, bool>> c;
             for (int i = 0; i < 500; ++i) c.push_back({{std::string(60, ' '), keys.recNo()}, true});
             return c;
         }},
    };
    auto index = IndexFile::open(path, true);
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.name);
        apply(*index, batch.make());
        ASSERT_EQ(walkForward(*index, 0), asEntries(model));
        index->flush();
        index = IndexFile::open(path, true);
        ASSERT_EQ(walkForward(*index, 0), asEntries(model));
        ASSERT_EQ(walkBackward(*index, 0), asEntries(model));
        checkSeeks(*index, 0, model, keys);
    }
    index.reset();
    Entries expected;
    for (const Entry& e : model) expected.emplace_back(withoutTrailingBlanks(e.first), e.second);
    EXPECT_EQ(dumpTag(path, "LONG"), expected);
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

namespace {

// A leaf packed tighter than this engine writes one: two-byte entries (14
// record number bits) for one-byte keys, every key after the first stored as
// a duplicate of the one before.
void writeTightLeaf(std::string& bytes, std::uint32_t at, std::uint32_t left, std::uint32_t right,
                    char key, std::uint32_t count) {
    char* page = bytes.data() + at;
    std::fill_n(page, 512, '\0');
    auto put = [&](std::size_t offset, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) page[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, cdx::kLeaf, 2);
    put(2, count, 2);
    put(4, left, 4);
    put(8, right, 4);
    put(14, 0x3FFF, 4);       // record number mask
    page[18] = page[19] = 1;  // duplicate and trailing count masks
    page[20] = 14;
    page[21] = page[22] = 1;
    page[23] = 2;
    for (std::uint32_t i = 0; i < count; ++i)
        put(24 + 2 * i, (i + 1) | ((i > 0 ? 1u : 0u) << 14), 2);
    page[511] = key;
    put(12, 512 - 24 - 2 * count - 1, 2);
}

}  // namespace

// Leaves another writer packed tighter than this engine would: kept as they
// are while only a neighbour changes, cut into several when their own
// entries change.
TEST(IndexFileUpkeep, LeavesPackedTighterThanOursAreKeptOrSplit) {
    TempDir dir;
    const auto path = dir / "t.cdx";
    Entries entries;
    for (std::uint32_t n = 1; n <= 200; ++n) entries.emplace_back("A", n);
    writeCompoundIndex(path, {{"T", "K", 1, ' '}}, {fromVector(entries)});
    // Two leaves under one root; the second becomes 240 tight "B" entries.
    std::string bytes = readFileBytes(path);
    const std::uint32_t header = tagHeaderOffset(path, "T");
    const std::uint32_t root = le32At(bytes, header);
    ASSERT_FALSE(cdx::readHeader(bytes.data() + root).isLeaf());
    const auto children = cdx::decodeInterior(bytes.data() + root, 1);
    ASSERT_EQ(children.size(), 2u);
    const std::uint32_t second = children[1].child;
    writeTightLeaf(bytes, second, children[0].child, cdx::kNone, 'B', 240);
    bytes[root + 12 + 9] = 'B';  // the second entry of the root: key, record number
    for (int i = 0; i < 4; ++i) bytes[root + 12 + 9 + 1 + i] = static_cast<char>(i == 3 ? 240 : 0);
    writeFileBytes(path, bytes);

    Model model;
    const std::uint32_t firstLeaf = cdx::readHeader(bytes.data() + children[0].child).keyCount;
    for (std::uint32_t n = 1; n <= firstLeaf; ++n) model.insert({"A", n});
    for (std::uint32_t n = 1; n <= 240; ++n) model.insert({"B", n});
    auto check = [&] {
        auto index = IndexFile::open(path, false);
        EXPECT_EQ(walkForward(*index, 0), asEntries(model));
        EXPECT_EQ(walkBackward(*index, 0), asEntries(model));
        EXPECT_EQ(dumpTag(path, "T"), asEntries(model));
    };
    check();
    {
        // The first leaf splits; the tight one only gets a new left neighbour.
        auto index = IndexFile::open(path, true);
        for (std::uint32_t n = 1; n <= 100; ++n) {
            index->insert(0, "@", n);
            model.insert({"@", n});
        }
    }
    check();
    EXPECT_EQ(readFileBytes(path).substr(second + 12, 500), bytes.substr(second + 12, 500));
    {
        // Now its own entries change: more than one of our leaves holds them.
        auto index = IndexFile::open(path, true);
        ASSERT_TRUE(index->remove(0, "B", 120));
        model.erase({"B", 120});
    }
    check();
}

// Pages freed in one opening are listed in the file and used again in the
// next, so a file edited for years does not grow without bound. A list that
// leads anywhere a node could not be is dropped (the pages stay unused, no
// node is overwritten), and a file without this engine's stamp keeps its
// list to itself.
TEST(IndexFileFreePages, FreedPagesAreUsedAgainInTheNextOpening) {
    TempDir dir;
    const auto original = dir / "original.cdx";
    KeyMaker keys(60, 4);
    Model model;
    for (int i = 0; i < 3000; ++i) model.insert({keys.key(), keys.recNo()});
    writeCompoundIndex(original, {{"T", "K", 60, ' '}}, {fromVector(asEntries(model))});
    const std::vector<Entry> all(model.begin(), model.end());
    {
        File stamped(original, File::Mode::ReadWrite);
        index_stamp::write(stamped, {{1, 3000}, false});
        auto index = IndexFile::open(original, true);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i % 10 != 0) index->remove(0, all[i].first, all[i].second);
        }
    }
    Model left;
    for (std::size_t i = 0; i < all.size(); i += 10) left.insert(all[i]);
    const auto freedSize = std::filesystem::file_size(original);
    const std::string bytes = readFileBytes(original);
    ASSERT_NE(le32At(bytes, 4), cdx::kNone);

    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        bool reused;
    };
    const std::uint32_t firstFree = le32At(bytes, 4);
    const std::vector<Case> cases = {
        {"as written", [](std::string&) {}, true},
        {"into the header", [](std::string& b) { putLe32(b, 4, 0); }, false},
        {"past the end",
         [](std::string& b) { putLe32(b, 4, static_cast<std::uint32_t>(b.size())); }, false},
        {"off a page boundary", [&](std::string& b) { putLe32(b, 4, firstFree + 3); }, false},
        {"round in a loop", [&](std::string& b) { putLe32(b, firstFree, firstFree); }, false},
        {"without the stamp", [](std::string& b) { std::fill_n(b.begin() + 16, 20, '\0'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "t.cdx";
        std::string changed = bytes;
        c.change(changed);
        writeFileBytes(path, changed);
        Model model = left;
        {
            auto index = IndexFile::open(path, true);
            for (int i = 0; i < 1000; ++i) {
                const Entry e{keys.key(), keys.recNo()};
                index->insert(0, e.first, e.second);
                model.insert(e);
            }
            ASSERT_EQ(walkForward(*index, 0), asEntries(model));
        }
        if (c.reused) {
            EXPECT_EQ(std::filesystem::file_size(path), freedSize);
        } else {
            EXPECT_GT(std::filesystem::file_size(path), freedSize);
        }
        Entries expected;
        for (const Entry& e : model) expected.emplace_back(withoutTrailingBlanks(e.first), e.second);
        EXPECT_EQ(dumpTag(path, "T"), expected);
    }
}
