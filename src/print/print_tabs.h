#pragma once

#include <vector>

namespace vm {

enum class TabJustify { Left, Centre, Right };

// Which sides of a tab cell get a rule.
enum TabBox : unsigned {
    BoxNone = 0,
    BoxTop = 1,
    BoxBottom = 2,
    BoxLeft = 4,
    BoxRight = 8,
    BoxAll = 15
};

// One tab stop: a cell from position to position + width on the current line,
// text kept margin inches away from its edges, optional rules and a grey shade.
struct PrintTab {
    double position = 0.0;  // inches from the page's left edge
    double width = 1.0;     // inches
    TabJustify justify = TabJustify::Left;
    double margin = 0.02;  // inches between the cell edge and the text
    unsigned boxes = BoxNone;
    int shadePercent = 0;  // 0 none .. 100 black

    bool operator==(const PrintTab&) const = default;
};

// An ordered list of tab stops. Stops keep the order they were added in.
class PrintTabs {
public:
    void add(const PrintTab& tab) { stops_.push_back(tab); }
    void clear() { stops_.clear(); }
    bool empty() const { return stops_.empty(); }
    int count() const { return static_cast<int>(stops_.size()); }
    const PrintTab& at(int index) const { return stops_.at(static_cast<size_t>(index)); }
    const std::vector<PrintTab>& stops() const { return stops_; }

    bool operator==(const PrintTabs&) const = default;

private:
    std::vector<PrintTab> stops_;
};

}  // namespace vm
