// Damaged compact indexes are refused with Error(Format) naming the file,
// at open or when the damage is reached; never a crash or an endless walk.
#include <functional>

#include <gtest/gtest.h>

#include "index_test_support.h"
#include "xbase/error.h"

using namespace xbase;
using namespace xbase::indextest;

namespace {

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
