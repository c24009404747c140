#include "core/help_calls.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "core/test_support.h"

using namespace vm;

namespace {

// Writes down which call reached it.
class CallRecorder : public HelpViewer {
public:
    void showTopic(int topic) override { calls << QStringLiteral("topic %1").arg(topic); }
    void showContents() override { calls << QStringLiteral("contents"); }
    void showSearch() override { calls << QStringLiteral("search"); }
    void showHowToUse() override { calls << QStringLiteral("how to use"); }

    QStringList calls;
};

struct CallCase {
    const char* call;
    std::function<void()> make;
};

const CallCase kCalls[] = {
    {"topic 1026", [] { showHelpTopic(1026); }},
    {"contents", [] { showHelpContents(); }},
    {"search", [] { showHelpSearch(); }},
    {"how to use", [] { showHowToUseHelp(); }},
};

TEST(HelpCalls, EachCallReachesTheInstalledViewer) {
    CallRecorder viewer;
    setHelpViewer(&viewer);
    for (const CallCase& c : kCalls) {
        viewer.calls.clear();
        c.make();
        EXPECT_EQ(viewer.calls, QStringList{QString::fromLatin1(c.call)}) << c.call;
    }
    setHelpViewer(nullptr);
}

TEST(HelpCalls, WithoutAViewerNothingHappens) {
    CallRecorder viewer;
    setHelpViewer(&viewer);
    setHelpViewer(nullptr);
    EXPECT_EQ(helpViewer(), nullptr);
    for (const CallCase& c : kCalls) c.make();
    EXPECT_TRUE(viewer.calls.isEmpty());
}

}  // namespace
