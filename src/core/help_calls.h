#pragma once

namespace vm {

// What answers the help calls: the help subsystem's window in the program.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(int topic) = 0;
    virtual void showContents() = 0;
    virtual void showSearch() = 0;  // keyword search, empty key
    virtual void showHowToUse() = 0;
};

// The viewer the help calls go to (not owned); nullptr for none. Without
// one, as in the batch tool and in tests of a single window, the calls do
// nothing.
void setHelpViewer(HelpViewer* viewer);
HelpViewer* helpViewer();

// The help calls of the windows and the Help menu.
void showHelpTopic(int topic);
void showHelpContents();
void showHelpSearch();
void showHowToUseHelp();

}  // namespace vm
