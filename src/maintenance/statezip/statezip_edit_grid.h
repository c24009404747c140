#pragma once
// A table view whose open cell editor buttons can save or cancel.

#include <QTableView>

namespace vm {

// An edit is written when its editor closes with Enter or by leaving the
// cell; Save writes the open one at once, Cancel drops it.
class StateZipEditGrid : public QTableView {
public:
    using QTableView::QTableView;

    void saveEdit() {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    void cancelEdit() {
        if (QWidget* editor = indexWidget(currentIndex())) {
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
    }
};

}  // namespace vm
