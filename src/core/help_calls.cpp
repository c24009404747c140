#include "core/help_calls.h"

namespace vm {

namespace {

HelpViewer*& installed() {
    static HelpViewer* viewer = nullptr;
    return viewer;
}

}  // namespace

void setHelpViewer(HelpViewer* viewer) {
    installed() = viewer;
}

HelpViewer* helpViewer() {
    return installed();
}

void showHelpTopic(int topic) {
    if (HelpViewer* viewer = installed()) viewer->showTopic(topic);
}

void showHelpContents() {
    if (HelpViewer* viewer = installed()) viewer->showContents();
}

void showHelpSearch() {
    if (HelpViewer* viewer = installed()) viewer->showSearch();
}

void showHowToUseHelp() {
    if (HelpViewer* viewer = installed()) viewer->showHowToUse();
}

}  // namespace vm
