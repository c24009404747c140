#pragma once
// Takes the help calls in place of the help window, so tests can see which
// topics were asked for.

#include <vector>

#include "core/help_calls.h"

namespace vm::test {

class TopicRecorder : public HelpViewer {
public:
    TopicRecorder() { setHelpViewer(this); }
    ~TopicRecorder() override { setHelpViewer(nullptr); }
    TopicRecorder(const TopicRecorder&) = delete;
    TopicRecorder& operator=(const TopicRecorder&) = delete;
    void showTopic(int topic) override { topics.push_back(topic); }
    void showContents() override {}
    void showSearch() override {}
    void showHowToUse() override {}

    std::vector<int> topics;
};

}  // namespace vm::test
