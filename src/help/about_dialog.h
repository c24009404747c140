#pragma once

#include <QDialog>
#include <QString>

namespace vm {

// The program's version, from the build.
QString programVersion();

// Help > About...: the program's name (ProgramName), its version
// (ProgramVersion), what it is for (ProgramDescription) and OkButton.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

}  // namespace vm
