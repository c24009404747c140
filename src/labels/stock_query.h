#pragma once
// The choices of the stock template list: which maker and printer, which
// kind of product, European papers only; and the table query they make.

#include <QString>
#include <QStringList>

#include "labels/label_setup.h"

namespace vm {

struct StockSelection {
    QString maker;    // an entry of makerEntries()
    QString product;  // an entry of productEntries()
    bool europeanOnly = false;
    bool preselect = true;  // the setup's template is looked for in the list

    // The four entries of the classic list, then "All Makers" and every
    // other maker of the template table (as stored, in capitals), so each
    // delivered template can be reached.
    static const QStringList& classicMakerEntries();
    static QString allMakers();
    static QStringList makerEntries(const QStringList& makersInTable);
    static const QStringList& productEntries();

    // Where the lists start for a setup; `makers` as makerEntries() gives
    // them (a setup from another maker's stock starts on that maker).
    static StockSelection forSetup(const LabelSetup& setup, const QStringList& makers = {});
    // The query over the template table; empty matches every template.
    QString query() const;
};

}  // namespace vm
