#pragma once

#include <QDialog>

#include "records/record_commands.h"

class QCheckBox;

namespace vm {

// "Copy Record To Clipboard": which groups of the record to copy.
class TCopyToClipBoard : public QDialog {
    Q_OBJECT
public:
    explicit TCopyToClipBoard(QWidget* parent = nullptr);
    ClipboardGroups groups() const;

private:
    QCheckBox* name_;
    QCheckBox* address_;
    QCheckBox* phones_;
    QCheckBox* codes_;
    QCheckBox* comments_;
};

// The confirmation after the copy.
inline const char* const kRecordCopiedMessage = "Record copied to the clipboard";

}  // namespace vm
