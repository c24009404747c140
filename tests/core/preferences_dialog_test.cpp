/*
 * Tests the TPreferences dialog against a settings file in a per-test temporary directory. The
 * tests check which named check boxes, line edit, group boxes and buttons it builds and their
 * captions, that it opens with values read through Settings, and what Ok, Cancel and Help do. Each
 * test builds the dialog on the fixture's path and drives child widgets found by object name. It
 * then reads the file back through Settings, IniFile or contents() to see what was written.
 * Messages shown on a failed save are caught by MessageScript.
 */
#include "core/preferences_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <ostream>

#include "core/ini_file.h"
#include "core/messages.h"
#include "test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

// Each test gets a fresh temporary directory, and the settings path inside it does not exist until
// something writes it, so a test starts from defaults.
class PreferencesTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // Declared after temp so that temp is already built when filePath is called, because members
    // are initialised in declaration order.
    QString path = temp.filePath("VELMON.ini");

    // Looks up a child by object name and type and gives null when there is none; the caption test
    // guards with ASSERT_NE because dereferencing null would crash.
    static QCheckBox* box(const TPreferences& dialog, const char* name) {
        return dialog.findChild<QCheckBox*>(name);
    }
    static QPushButton* button(const TPreferences& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(name);
    }
};

TEST_F(PreferencesTest, ControlsAndCaptions) {
    TPreferences dialog(path);
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    // Each pair is an object name and the caption expected on that check box. The count check
    // below makes this table the complete set, so a new switch must also be added here.
    const std::pair<const char*, const char*> switches[] = {
        {"PlugDate", "Enter today's date in the date field"},
        {"PlugCityState", "Automatically insert city and state/province"},
        {"AutoDupCheck", "Automatically check for duplicate names"},
        {"CarryOrg", "Organization"},
        {"CarrySA1", "Address 1"},
        {"CarrySA2", "Address 2"},
        {"CarryCity", "City"},
        {"CarryState", "State/Province"},
        {"CarryZip", "Zip/Postal Code"},
        {"CarryCountry", "Country"},
        {"SkipOrganization", "Organization"},
        {"SkipPhone1", "Phone #1"},
        {"SkipEmail", "E-Mail"},
        {"SkipState", "State/Province"},
        {"SkipZip", "Zip/Postal Code"},
        {"SkipCountry", "Country"},
        {"SkipAddress2", "Address 2"},
        {"SkipLastName", "Last Name"},
        {"SkipMiddleInitial", "Middle Initial"},
        {"SkipfirstName", "First Name"},
        {"Skiptitle", "Title"},
        {"SkipPhone2", "Phone #2"},
        {"SkipFax", "Fax"},
        {"SkipCodes", "Codes"},
        {"SkipPrefix", "Prefix"},
        {"SkipComments1", "Comments #1"},
        {"SkipDate", "Date"},
        {"Skipcomments2", "Comments #2"},
    };
    for (const auto& [name, caption] : switches) {
        QCheckBox* check = box(dialog, name);
        ASSERT_NE(check, nullptr) << name;
        EXPECT_EQ(check->text(), caption) << name;
        // With no settings file written yet, each box must start unchecked.
        EXPECT_FALSE(check->isChecked()) << name;  // no settings file: all off
    }
    // Equal counts mean the dialog has no check box beyond those listed.
    EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), int(std::size(switches)));
    auto* country = dialog.findChild<QLineEdit*>("DefaultCountry");
    ASSERT_NE(country, nullptr);
    // The 30-character limit matches the length Settings keeps when it reads DefaultCountry.
    EXPECT_EQ(country->maxLength(), 30);
    EXPECT_EQ(country->text(), "");

    QStringList groups;
    for (const QGroupBox* g : dialog.findChildren<QGroupBox*>()) groups << g->title();
    // findChildren lists children in creation order, so this also fixes the order of the groups;
    // the leading blank in the first title is part of the expected text.
    EXPECT_EQ(groups,
              QStringList({" When adding new records", "Carry forward the following fields:",
                           "Skip through the following fields:"}));
    EXPECT_EQ(button(dialog, "OkButton")->text(), "Ok");
    EXPECT_TRUE(button(dialog, "OkButton")->isDefault());
    EXPECT_EQ(button(dialog, "CancelButton")->text(), "Cancel");
    EXPECT_EQ(button(dialog, "HelpButton")->text(), "Help");
    EXPECT_NE(dialog.findChild<QToolButton*>("WhatsThisButton"), nullptr);
    // The skip boxes keep the order of their keys.
    const QList<QCheckBox*> all = dialog.findChildren<QCheckBox*>();
    // findChildren keeps creation order, so adjacent indexes show that SkipPhone1 is created right
    // after SkipOrganization.
    EXPECT_EQ(all.indexOf(box(dialog, "SkipOrganization")) + 1,
              all.indexOf(box(dialog, "SkipPhone1")));
}

TEST_F(PreferencesTest, OpensWithTheStoredValues) {
    AddingPreferences stored;
    stored.autoDupCheck = true;
    stored.carryCity = true;
    stored.skipDate = true;
    stored.defaultCountry = "USA";
    // The file is written before the dialog exists, so the constructor must read it to show these
    // values.
    ASSERT_TRUE(Settings(path).writeAdding(stored));
    TPreferences dialog(path);
    EXPECT_TRUE(box(dialog, "AutoDupCheck")->isChecked());
    EXPECT_TRUE(box(dialog, "CarryCity")->isChecked());
    EXPECT_TRUE(box(dialog, "SkipDate")->isChecked());
    EXPECT_FALSE(box(dialog, "PlugDate")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("DefaultCountry")->text(), "USA");
    // preferences() must give back the whole struct, including every unchecked field left at its
    // default.
    EXPECT_EQ(dialog.preferences(), stored);
}

TEST_F(PreferencesTest, OkWritesEveryPreference) {
    TPreferences dialog(path);
    box(dialog, "PlugDate")->setChecked(true);
    box(dialog, "CarryZip")->setChecked(true);
    box(dialog, "Skipcomments2")->setChecked(true);
    dialog.findChild<QLineEdit*>("DefaultCountry")->setText("Canada");
    // click() runs the Ok handler at once, so the file is already written when result() is read.
    button(dialog, "OkButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    AddingPreferences expected;
    expected.plugDate = true;
    expected.carryZip = true;
    expected.skipComments2 = true;
    expected.defaultCountry = "Canada";
    EXPECT_EQ(Settings(path).adding(), expected);
    // Every key is written, the ones left off as 0.
    EXPECT_EQ(IniFile(path).keys("Adding").size(), 29);
    EXPECT_EQ(IniFile(path).value("Adding", "SkipFax"), "0");
}

TEST_F(PreferencesTest, CancelWritesNothing) {
    {
        // Scoped so the dialog is destroyed before the existence check, which shows that
        // destruction writes nothing either.
        TPreferences dialog(path);
        box(dialog, "PlugDate")->setChecked(true);
        button(dialog, "CancelButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(QFile::exists(path));

    AddingPreferences stored;
    stored.carryOrg = true;
    ASSERT_TRUE(Settings(path).writeAdding(stored));
    // A byte snapshot of the stored file; after the box and country are changed and Cancel runs,
    // the bytes must match exactly.
    const QByteArray before = contents(path);
    TPreferences dialog(path);
    box(dialog, "CarryOrg")->setChecked(false);
    dialog.findChild<QLineEdit*>("DefaultCountry")->setText("Mexico");
    // Calls the handler directly rather than through the button, so the handler itself is checked
    // and not only the click wiring.
    dialog.CancelButtonClick();
    EXPECT_EQ(contents(path), before);
}

TEST_F(PreferencesTest, RunsModallyAndClosesWithOk) {
    TPreferences dialog(path);
    // A zero-delay timer runs inside the event loop that exec() starts; without it exec() would
    // wait for user input and never return.
    QTimer::singleShot(0, &dialog, [&] {
        box(dialog, "PlugCityState")->setChecked(true);
        button(dialog, "OkButton")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(Settings(path).adding().plugCityState);
}

TEST_F(PreferencesTest, HelpAsksForItsTopic) {
    TPreferences dialog(path);
    QSignalSpy spy(&dialog, &TPreferences::helpRequested);
    button(dialog, "HelpButton")->click();
    ASSERT_EQ(spy.count(), 1);
    // The first argument of the single emission is the topic number the dialog asks for.
    EXPECT_EQ(spy.front().front().toInt(), 1038);
}

TEST_F(PreferencesTest, OkSaysSoWhenThePreferencesCannotBeSaved) {
    // An ordinary file named plain makes plain/VELMON.ini a path under a non-directory, so writing
    // it must fail.
    QFile plain(temp.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    MessageScript script;
    TPreferences dialog(temp.filePath("plain/VELMON.ini"));
    box(dialog, "PlugDate")->setChecked(true);
    dialog.OkButtonClick();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.startsWith("The preferences could not be saved."));
    // After the failure message the dialog still ends as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
