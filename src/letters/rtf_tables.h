#pragma once

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "xbase/codepage.h"

namespace vm {

struct RtfFont {
    QString name;
    std::optional<xbase::CodePage::Id> codePage;  // none: the document's
};

// The font table as it is read: entries "\fN ... name;" in groups of their
// own or one after another. The number of entries and the length of a name
// are bounded.
class RtfFontTable {
public:
    void beginEntry(int number);
    void setCharset(int charset);
    void setCodePage(int number);
    // The code page of the entry being read, for the bytes of its name.
    std::optional<xbase::CodePage::Id> entryCodePage() const { return pending_.codePage; }
    // Where the entry's name goes; text outside an entry goes nowhere.
    QString& nameText() { return pending_.name; }
    // Ends the entry on ';' or at the end of its group.
    void endEntry();

    const RtfFont* find(int number) const;

private:
    std::map<int, RtfFont> fonts_;
    std::optional<int> entry_;
    RtfFont pending_;
};

// The colour table: "\redR\greenG\blueB;" entries, the first usually empty
// for the automatic colour. Its length is bounded.
class RtfColorTable {
public:
    void setRed(int value) { red_ = value; }
    void setGreen(int value) { green_ = value; }
    void setBlue(int value) { blue_ = value; }
    void endEntry();
    // Ends the table: an entry without its ';' still counts.
    void finish();
    // The colour at a \cfN index; invalid for the automatic colour and for
    // indexes the table lacks.
    QColor color(int index) const;

private:
    std::vector<QColor> colors_;
    std::optional<int> red_, green_, blue_;
};

}  // namespace vm
