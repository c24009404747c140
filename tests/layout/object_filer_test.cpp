#include "layout/object_filer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "layout/barcode_objects.h"
#include "layout/fim_barcode.h"
#include "layout/graphic_control.h"
#include "layout/multi_line_labels.h"
#include "layout/object_registry.h"
#include "layout/postnet_barcode.h"
#include "layout/single_labels.h"
#include "layout_stream_fixture.h"

namespace vm {
namespace {

using layout::bytesFrom;
using layout::LayoutStreamReader;
using layout::LayoutStreamWriter;

ObjectRegistry everyClass() {
    return layoutObjectRegistry();
}

class ObjectFiler : public testing::Test {
protected:
    std::string written(const TGLabelObjectFiler::ObjectRefs& objects) const {
        std::string bytes;
        LayoutStreamWriter writer(bytes);
        filer.writeList(writer, objects);
        return bytes;
    }
    TGLabelObjectFiler::Objects read(const std::string& bytes,
                                     const TGLabelObjectFiler::NameInUse& inUse = {}) const {
        LayoutStreamReader reader(bytes);
        return filer.readList(reader, inUse);
    }
    std::vector<std::string> storedNames(const TGGraphicControl& object) const {
        std::vector<std::string> names;
        for (const auto& p : filer.recordOf(object).properties) names.push_back(p.name);
        return names;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const std::string& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }

    ObjectRegistry registry = everyClass();
    TGLabelObjectFiler filer{registry};
    QTemporaryDir dir;
};

// Gives the object values other than its defaults wherever its setters take them.
void changeEveryProperty(TGGraphicControl& object) {
    object.setLoading(true);
    for (const PropertyDescription& d : object.properties()) {
        QVariant value;
        switch (d.kind) {
            case PropertyKind::Integer:
            case PropertyKind::Colour:
                value = d.defaultValue.toInt() + 7;
                break;
            case PropertyKind::Boolean:
                value = !d.defaultValue.toBool();
                break;
            case PropertyKind::Enumeration:
                value = d.identifiers.value(d.identifiers.size() - 1);
                break;
            case PropertyKind::Set:
                value = d.identifiers.mid(0, 2);
                break;
            case PropertyKind::String:
                value = QStringLiteral("Caf\u00e9 \"%1\"").arg(d.name);
                break;
            case PropertyKind::StringList:
                value = QStringList{"one", "", "three"};
                break;
            case PropertyKind::Binary:
                continue;  // a picture must be a real one
        }
        try {
            d.set(object, value);
        } catch (const PropertyError&) {
        }
    }
    object.setLoading(false);
}

TEST_F(ObjectFiler, EveryClassReadsBackWhatItWrote) {
    for (const QString& className : registry.classNames()) {
        for (bool changed : {false, true}) {
            std::unique_ptr<TGGraphicControl> original = registry.create(className);
            original->setName("Component0");
            if (changed) changeEveryProperty(*original);
            const std::string bytes = written({original.get()});
            const TGLabelObjectFiler::Objects copies = read(bytes);
            ASSERT_EQ(copies.size(), 1u);
            const TGGraphicControl& copy = *copies[0];
            EXPECT_EQ(copy.className(), className);
            EXPECT_EQ(written({&copy}), bytes) << className.toStdString();
            for (const PropertyDescription& d : original->properties()) {
                EXPECT_EQ(d.get(copy), d.get(*original))
                    << className.toStdString() << "." << d.name.toStdString();
            }
        }
    }
}

TEST_F(ObjectFiler, FixedTextWritesTheBytesOfTheStoredExample) {
    TGPLabel label;
    label.setName("Greeting");
    label.setBounds(10, 20, 142, 33);
    EXPECT_EQ(written({&label}), bytesFrom(layout::kFixedTextLayout));
    const auto objects = read(bytesFrom(layout::kFixedTextLayout));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->bounds(), QRect(10, 20, 142, 33));
    EXPECT_EQ(objects[0]->className(), "TGPLabel");
}

TEST_F(ObjectFiler, DeclaredDefaultsAreWrittenOnlyWhenChanged) {
    TGPLabel label;
    label.setTag(5);
    label.setHint("tip");
    label.setAlignment(TAlignment::taCenter);
    const std::vector<std::string> names = storedNames(label);
    const std::vector<std::string> expected = {
        "Tag",       "Left",         "Top",         "Width",    "Height",     "Hint",
        "Locked",    "Unselectable", "Alignment",   "Caption",  "Font.Color", "Font.Height",
        "Font.Name", "Font.Style",   "Transparent", "BackColor"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(filer.recordOf(label).properties[8].value,
              layout::StreamValue::ofIdentifier("taCenter"));
}

template <class T>
std::function<std::unique_ptr<TGGraphicControl>()> made(std::function<void(T&)> change) {
    return [change] {
        auto object = std::make_unique<T>();
        change(*object);
        return object;
    };
}

template <class T>
std::function<void(T&)> withFont(std::function<void(LayoutFont&)> change) {
    return [change](T& o) {
        LayoutFont f = o.font();
        change(f);
        o.setFont(f);
    };
}

struct StoredCase {
    const char* name;
    std::function<std::unique_ptr<TGGraphicControl>()> make;
    const char* property;
    std::optional<layout::StreamValue> stored;  // nothing: the entry is not written
};

class StoredProperty : public ObjectFiler, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredProperty, IsWrittenAsExpectedAndReadBackUnchanged) {
    const StoredCase& c = GetParam();
    const std::unique_ptr<TGGraphicControl> original = c.make();
    original->setName("Component0");  // the name reading gives it
    std::optional<layout::StreamValue> stored;
    for (const auto& p : filer.recordOf(*original).properties) {
        if (p.name == c.property) stored = p.value;
    }
    EXPECT_EQ(stored, c.stored);

    const std::string bytes = written({original.get()});
    const auto copies = read(bytes);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(written({copies[0].get()}), bytes);
    const PropertyDescription* d = findProperty(original->properties(), c.property);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->get(*copies[0]), d->get(*original));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredProperty,
    testing::Values(
        StoredCase{"FixedPitch", made<TGPLabel>(withFont<TGPLabel>([](LayoutFont& f) {
                       f.pitch = TFontPitch::fpFixed;
                   })),
                   "Font.Pitch", layout::StreamValue::ofIdentifier("fpFixed")},
        StoredCase{"DefaultPitch", made<TGPLabel>([](TGPLabel&) {}), "Font.Pitch", std::nullopt},
        StoredCase{"CharacterHeightBetweenPoints",
                   made<TGPLabel>(withFont<TGPLabel>([](LayoutFont& f) { f.setHeight(-14); })),
                   "Font.Height", layout::StreamValue::ofInteger(-14)},
        StoredCase{"CellHeight",
                   made<TGMultiLineLabel>(withFont<TGMultiLineLabel>([](LayoutFont& f) {
                       f.setHeight(16);
                   })),
                   "Font.Height", layout::StreamValue::ofInteger(16)},
        StoredCase{"EmptiedFixedText", made<TGPLabel>([](TGPLabel& o) { o.setCaption(""); }),
                   "Caption", layout::StreamValue::ofString("")},
        StoredCase{"FixedTextAsNew", made<TGPLabel>([](TGPLabel&) {}), "Caption",
                   layout::StreamValue::ofString("Text")},
        StoredCase{"DataLabelWithoutItsValue", made<TGPDLabel>([](TGPDLabel& o) {
                       o.setCaption("Lee");
                       o.clearData();
                   }),
                   "Caption", std::nullopt},
        StoredCase{"EmptyFieldName",
                   made<TGPostNetBarCode>([](TGPostNetBarCode& o) { o.setZipCodeField("ZIP"); }),
                   "AddressField", std::nullopt}),
    [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

TEST_F(ObjectFiler, ColourNamesAreReadAndTheCharacterSetIgnored) {
    const std::string bytes = bytesFrom(R"(01 "TPF0" 08 "TGPLabel" 01 "X"
        0A "Font.Color" 07 06 "clNavy"
        0C "Font.Charset" 07 0F "DEFAULT_CHARSET"
        09 "BackColor" 07 05 "clRed"
        00 00 00)");
    const auto objects = read(bytes);
    ASSERT_EQ(objects.size(), 1u);
    const auto& label = static_cast<const TGPLabel&>(*objects[0]);
    EXPECT_EQ(label.font().color, 0x800000);
    EXPECT_EQ(label.backColor(), 0x0000FF);
}

struct BadLayoutCase {
    const char* name;
    const char* bytes;
    const char* message;  // part of the error
};

class BadLayout : public ObjectFiler, public testing::WithParamInterface<BadLayoutCase> {};

TEST_P(BadLayout, StopsReadingAndHandsOverNothing) {
    // A good object first: it must not reach the caller either.
    const std::string good = R"("TPF0" 08 "TGPLabel" 01 "A" 00 00)";
    writeFile("BIN00001.L", bytesFrom(std::string("01 ") + good + " " + GetParam().bytes));
    TGLabelObjectFiler::Objects loaded;
    const FilerOutcome outcome = filer.loadFromFile(path("BIN00001.L"), {}, loaded);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains("BIN00001.L")) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(GetParam().message)) << outcome.message.toStdString();
    EXPECT_TRUE(loaded.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayout,
    testing::Values(
        BadLayoutCase{"UnknownProperty", R"("TPF0" 08 "TGPLabel" 00 06 "Colour" 02 01 00 00 00)",
                      "unknown property TGPLabel.Colour"},
        BadLayoutCase{"UnknownFontPart", R"("TPF0" 08 "TGPLabel" 00 09 "Font.Size" 02 0A 00 00 00)",
                      "Font.Size"},
        BadLayoutCase{"UnknownClass", R"("TPF0" 07 "TButton" 00 00 00 00)", "TButton"},
        BadLayoutCase{"WrongValueType", R"("TPF0" 08 "TGPLabel" 00 04 "Left" 06 01 "x" 00 00 00)",
                      "wrong type"},
        BadLayoutCase{"UnknownEnumerationValue",
                      R"("TPF0" 08 "TGPLabel" 00 09 "Alignment" 07 05 "taTop" 00 00 00)",
                      "Alignment"},
        BadLayoutCase{"UnknownColourName",
                      R"("TPF0" 08 "TGPLabel" 00 09 "BackColor" 07 06 "clPink" 00 00 00)",
                      "clPink"},
        BadLayoutCase{"Truncated", R"("TPF0" 08 "TGPLabel" 00 04 "Left")", "ends inside"},
        // Values that would overflow the arithmetic of placing and drawing.
        BadLayoutCase{"LeftAtIntMin",
                      R"("TPF0" 08 "TGPLabel" 00 04 "Left" 04 00 00 00 80 00 00 00)",
                      "TGPLabel.Left: -2147483648 is outside -100000 to 100000"},
        BadLayoutCase{"TopAtIntMax", R"("TPF0" 08 "TGPLabel" 00 03 "Top" 04 FF FF FF 7F 00 00 00)",
                      "TGPLabel.Top: 2147483647 is outside"},
        BadLayoutCase{"WidthJustTooWide",
                      R"("TPF0" 08 "TGPLabel" 00 05 "Width" 04 A1 86 01 00 00 00 00)",
                      "TGPLabel.Width: 100001 is outside"},
        BadLayoutCase{"HeightJustTooNegative",
                      R"("TPF0" 08 "TGPLabel" 00 06 "Height" 04 5F 79 FE FF 00 00 00)",
                      "TGPLabel.Height: -100001 is outside"},
        BadLayoutCase{"FontHeightAtIntMin",
                      R"("TPF0" 08 "TGPLabel" 00 0B "Font.Height" 04 00 00 00 80 00 00 00)",
                      "TGPLabel.Font.Height: -2147483648 is outside -2000 to 2000"},
        BadLayoutCase{"FontHeightJustTooTall",
                      R"("TPF0" 08 "TGPLabel" 00 0B "Font.Height" 03 D1 07 00 00 00)",
                      "TGPLabel.Font.Height: 2001 is outside"},
        BadLayoutCase{"RoundingAtIntMin",
                      R"("TPF0" 09 "Trpshapes" 00 09 "RoundPerc" 04 00 00 00 80 00 00 00)",
                      "Trpshapes.RoundPerc: -2147483648 is outside"},
        BadLayoutCase{"LeadingZerosAtIntMax",
                      R"("TPF0" 0E "TGCounterLabel" 00 0C "LeadingZeros" 04 FF FF FF 7F 00 00 00)",
                      "TGCounterLabel.LeadingZeros: 2147483647 is outside"},
        BadLayoutCase{"NotAnObject", R"("TPF1")", "TPF0"}),
    [](const testing::TestParamInfo<BadLayoutCase>& info) { return info.param.name; });

TEST_F(ObjectFiler, ValuesAtTheLimitsAreRead) {
    writeFile("BIN00001.L", bytesFrom(R"(01 "TPF0" 08 "TGPLabel" 00
        04 "Left" 04 60 79 FE FF  03 "Top" 04 A0 86 01 00
        05 "Width" 04 A0 86 01 00  06 "Height" 04 60 79 FE FF
        0B "Font.Height" 03 30 F8 00 00 00)"));
    TGLabelObjectFiler::Objects loaded;
    const FilerOutcome outcome = filer.loadFromFile(path("BIN00001.L"), {}, loaded);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->bounds(), QRect(-100000, 100000, 100000, -100000));
}

// A FIFO named as a layout file is refused instead of waiting for a writer;
// in a child with an alarm, since the failure guarded against is a hang.
TEST_F(ObjectFiler, FifoIsRefusedWithoutWaiting) {
    const QString fifo = path("BIN00002.L");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_EXIT(
        {
            ::alarm(10);
            TGLabelObjectFiler::Objects loaded;
            const FilerOutcome outcome = filer.loadFromFile(fifo, {}, loaded);
            std::_Exit(!outcome.ok && outcome.message.contains("BIN00002.L") ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ObjectFiler, ClassesOutsideTheSurfacesSetAreRefused) {
    TGFIMBarCode fim;
    const std::string bytes = written({&fim});
    const ObjectRegistry labelClasses = registry.subset({"TGPLabel", "TGPostNetBarCode"});
    const TGLabelObjectFiler labelFiler(labelClasses);
    LayoutStreamReader reader(bytes);
    EXPECT_THROW(labelFiler.readList(reader, {}), LayoutFilerError);
}

TEST_F(ObjectFiler, ObjectsGetTheFirstFreeComponentNames) {
    TGPLabel a, b;
    a.setName("Greeting");
    b.setName("Farewell");
    const std::string bytes = written({&a, &b});
    const auto objects = read(bytes, [](const QString& name) {
        return name == "Component0" || name == "Component1" || name == "Component3";
    });
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->name(), "Component2");
    EXPECT_EQ(objects[1]->name(), "Component4");
    // No limit at 1000.
    const auto more = read(bytes, [](const QString& name) { return name.mid(9).toInt() <= 1000; });
    EXPECT_EQ(more[0]->name(), "Component1001");
    EXPECT_EQ(more[1]->name(), "Component1002");
}

TEST_F(ObjectFiler, FilesSaveLoadAndPasteMovedBy15) {
    TGPLabel label;
    label.setBounds(10, 20, 142, 33);
    ASSERT_TRUE(filer.saveToFile({&label}, path("BIN00001.L")).ok);
    TGLabelObjectFiler::Objects loaded;
    ASSERT_TRUE(filer.loadFromFile(path("BIN00001.L"), {}, loaded).ok);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->bounds(), QRect(10, 20, 142, 33));
    ASSERT_TRUE(filer.loadFromFile(path("BIN00001.L"), {}, loaded, QPoint(15, 15)).ok);
    EXPECT_EQ(loaded[0]->bounds(), QRect(25, 35, 142, 33));
    // Saving again replaces the file and leaves no temporary file behind.
    ASSERT_TRUE(filer.saveToFile({}, path("BIN00001.L")).ok);
    ASSERT_TRUE(filer.loadFromFile(path("BIN00001.L"), {}, loaded).ok);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"BIN00001.L"});
}

TEST_F(ObjectFiler, MissingFileLoadsNothingWithoutError) {
    TGLabelObjectFiler::Objects loaded;
    const FilerOutcome outcome = filer.loadFromFile(path("BIN00009.L"), {}, loaded);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(ObjectFiler, FailedSaveIsReportedAndKeepsTheOldFile) {
    TGPLabel label;
    const FilerOutcome noDirectory = filer.saveToFile({&label}, path("missing/BIN00001.L"));
    EXPECT_FALSE(noDirectory.ok);
    EXPECT_TRUE(noDirectory.message.contains("BIN00001.L"));

    ASSERT_TRUE(filer.saveToFile({&label}, path("BIN00002.L")).ok);
    QFile before(path("BIN00002.L"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // A caption a layout file cannot hold.
    label.setCaption(QString::fromUtf8("\u2603"));
    const FilerOutcome unstorable = filer.saveToFile({&label}, path("BIN00002.L"));
    EXPECT_FALSE(unstorable.ok);
    EXPECT_TRUE(unstorable.message.contains("U+2603")) << unstorable.message.toStdString();
    QFile after(path("BIN00002.L"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
}

TEST_F(ObjectFiler, CloneIsANewObjectWithTheSameProperties) {
    TGPostNetBarCode code;
    code.setName("Component0");
    code.setZipCodeField("ZIP");
    code.setBarCodeType(TPostNetBarCodeType::pnbc5Digit);
    const auto copy = filer.clone(code, [](const QString& name) { return name == "Component0"; });
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Component1");
    layout::ObjectRecord a = filer.recordOf(code), b = filer.recordOf(*copy);
    b.objectName = a.objectName;
    EXPECT_EQ(a, b);
}

TEST_F(ObjectFiler, PostNetTakesTheSizeOfItsCodeWhenRead) {
    const std::string bytes = bytesFrom(R"(01 "TPF0" 10 "TGPostNetBarCode" 00
        05 "Width" 03 2C 01
        06 "Height" 02 50
        0B "BarCodeType" 07 0A "pnbc5Digit"
        00 00 00)");
    const auto objects = read(bytes);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->bounds().size(),
              TGPostNetBarCode::codeSize(TPostNetBarCodeType::pnbc5Digit));
}

TEST_F(ObjectFiler, ReportHoldsThreeBandsAndItsSettings) {
    TGPLabel header, detail1, detail2;
    TGFIMBarCode footer;
    ASSERT_TRUE(filer
                    .saveReportToFile(
                        {TGLabelObjectFiler::ObjectRefs{&header},
                         TGLabelObjectFiler::ObjectRefs{&detail1, &detail2},
                         TGLabelObjectFiler::ObjectRefs{&footer}},
                        [](LayoutStreamWriter& w) {
                            w.beginList();
                            w.writeValue(layout::StreamValue::ofInteger(42));
                            w.endList();
                        },
                        path("BIN00001.R"))
                    .ok);
    std::array<TGLabelObjectFiler::Objects, 3> bands;
    int setting = 0;
    const FilerOutcome outcome =
        filer.loadReportFromFile(path("BIN00001.R"), {}, bands, [&](LayoutStreamReader& r) {
            r.beginList();
            setting = r.readValue().integer;
            EXPECT_TRUE(r.endOfList());
        });
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(setting, 42);
    ASSERT_EQ(bands[0].size(), 1u);
    ASSERT_EQ(bands[1].size(), 2u);
    ASSERT_EQ(bands[2].size(), 1u);
    EXPECT_EQ(bands[2][0]->className(), "TGFIMBarCode");
    // One owner: names do not repeat across bands.
    EXPECT_EQ(bands[0][0]->name(), "Component0");
    EXPECT_EQ(bands[1][1]->name(), "Component2");
    EXPECT_EQ(bands[2][0]->name(), "Component3");
}

}  // namespace
}  // namespace vm
