#pragma once
// A layout of two objects for print-run tests: the record's last name and a
// counter from 1, one under the other at `at` (layout pixels).

#include <QPoint>
#include <vector>

#include "layout/single_labels.h"

namespace vm::test {

struct NameCounterLayout {
    TGPDLabel name;
    TGCounterLabel counter;
    explicit NameCounterLayout(QPoint at = {10, 10}) {
        name.setDataFieldName(QStringLiteral("LNAME"));
        name.setDataFieldDescript(QStringLiteral("Last Name"));
        name.setBounds(at.x(), at.y(), 120, 20);
        counter.setBounds(at.x(), at.y() + 40, 120, 20);
        counter.setStartingNumber(1);
        counter.setTextBefore({});
        counter.setTextAfter({});
    }
    std::vector<TGGraphicControl*> objects() { return {&name, &counter}; }
};

}  // namespace vm::test
