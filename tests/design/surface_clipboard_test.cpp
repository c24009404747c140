// The design surfaces' clipboard: objects travel through the system
// clipboard between surfaces, other programs see their texts, and a paste
// neither repeats on a key bounce nor takes anything but our own objects.
#include "design/surface_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <set>

#include "layout/multi_line_labels.h"
#include "layout/object_registry.h"
#include "layout/single_labels.h"

using namespace vm;
using namespace vm::design;

namespace {

struct Names {
    std::set<QString> used;
    TGLabelObjectFiler::NameInUse inUse() {
        return [this](const QString& name) { return used.count(name) != 0; };
    }
};

}  // namespace

TEST(SurfaceClipboard, ObjectsTravelBetweenSurfacesAndTextToOtherPrograms) {
    TGLabelObjectFiler filer{layoutObjectRegistry()};
    TGPLabel label;
    label.setCaption(QStringLiteral("Members' meeting"));
    label.setBounds(10, 20, 80, 15);
    TGMultiLineLabel lines;
    lines.setItems({QStringLiteral("first line"), QStringLiteral("second line")});
    lines.setBounds(5, 40, 100, 30);

    SurfaceClipboard one(filer), other(filer);
    ASSERT_TRUE(one.copy({&label, &lines}).ok);
    EXPECT_TRUE(other.canPaste());
    EXPECT_EQ(QStringLiteral("Members' meeting\nfirst line\nsecond line"),
              QGuiApplication::clipboard()->text());

    Names names{{QStringLiteral("Component0")}};
    TGLabelObjectFiler::Objects pasted;
    ASSERT_TRUE(other.paste(names.inUse(), pasted, 5000).ok);
    ASSERT_EQ(2u, pasted.size());
    const auto* copy = dynamic_cast<const TGPLabel*>(pasted[0].get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(label.caption(), copy->caption());
    EXPECT_EQ(QRect(25, 35, 80, 15), copy->bounds());
    EXPECT_EQ(QRect(20, 55, 100, 30), pasted[1]->bounds());
    EXPECT_NE(QStringLiteral("Component0"), copy->objectName());

    // A key bounce pastes once; a second later it pastes again.
    EXPECT_TRUE(other.paste(names.inUse(), pasted, 5999).ok);
    EXPECT_TRUE(pasted.empty());
    EXPECT_TRUE(other.paste(names.inUse(), pasted, 6000).ok);
    EXPECT_EQ(2u, pasted.size());
}

TEST(SurfaceClipboard, OnlyOurOwnWholeObjectsArePasted) {
    TGLabelObjectFiler filer{layoutObjectRegistry()};
    SurfaceClipboard clipboard(filer);
    Names names;
    TGLabelObjectFiler::Objects pasted;

    QGuiApplication::clipboard()->setText(QStringLiteral("text from another program"));
    EXPECT_FALSE(clipboard.canPaste());
    EXPECT_TRUE(clipboard.paste(names.inUse(), pasted, 0).ok);
    EXPECT_TRUE(pasted.empty());

    auto* damaged = new QMimeData;
    damaged->setData(QLatin1String(SurfaceClipboard::kMimeType), QByteArray("\x01TPF0garbage", 12));
    QGuiApplication::clipboard()->setMimeData(damaged);
    EXPECT_TRUE(clipboard.canPaste());
    const FilerOutcome outcome = clipboard.paste(names.inUse(), pasted, 0);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_TRUE(pasted.empty());
}
