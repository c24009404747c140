#pragma once

#include <QDialog>

class QBoxLayout;

namespace vm {

// What the object property dialogs share: a caption, a help topic, and a
// row of Ok, Cancel, Help and the what's-this button under the dialog's own
// controls. The object changes only on Ok: the caller reads the values.
class PropertyDialog : public QDialog {
    Q_OBJECT
public:
    PropertyDialog(const QString& objectName, const QString& caption, int helpTopic,
                   QWidget* parent);
    int helpTopic() const { return helpTopic_; }

protected:
    // Where the dialog's own controls go.
    QBoxLayout* body() const { return body_; }

private:
    int helpTopic_;
    QBoxLayout* body_;
};

}  // namespace vm
