#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "core/settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vm {

// File > Preferences: the preferences for adding records. Opening reads
// them from the settings file; Ok writes them all, Cancel writes nothing.
// Every control is named after its key (PlugDate, DefaultCountry, CarryOrg,
// SkipOrganization ...); the buttons are OkButton, CancelButton,
// HelpButton and WhatsThisButton.
class TPreferences : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1038;

    explicit TPreferences(const QString& settingsFile, QWidget* parent = nullptr);

    // What the controls show.
    AddingPreferences preferences() const;
    void setPreferences(const AddingPreferences& preferences);

signals:
    void helpRequested(int topic);

public slots:
    void OkButtonClick();
    void CancelButtonClick();
    void HelpButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildAddingGroup();
    QWidget* buildCarryGroup();
    QWidget* buildSkipGroup();
    QCheckBox* makeSwitch(int index, QWidget* parent);

    Settings settings_;
    std::vector<QCheckBox*> switches_;  // in the order of addingSwitches()
    QLineEdit* defaultCountry_ = nullptr;
    bool placed_ = false;
};

}  // namespace vm
