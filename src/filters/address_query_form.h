#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

#include "filters/filter_query.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vm {

// The Set Filter dialog: one box per filter value, laid out like the main
// window's fields, with Tagged and Reverse. Test applies the boxes in the
// main window through the function it is given, so the user sees the count
// before leaving.
class TAddressQueryForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1033;

    struct TestResult {
        bool filtered = false;  // a filter expression remains
        std::uint32_t count = 0;
    };
    // Applies the values in the main window and reports what came of it.
    using TestFn = std::function<TestResult(const FilterQuery&)>;

    TAddressQueryForm(const FilterQuery& values, TestFn test, QWidget* parent = nullptr);

    // The boxes and check boxes as they stand.
    FilterQuery values() const;
    void setValues(const FilterQuery& values);
    QLineEdit* box(FilterBox box) const { return boxes_[static_cast<int>(box)]; }

    // The buttons.
    void test();
    void clearAll();
    void ok();

signals:
    void helpRequested(int topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNamePart();
    QWidget* buildAddressPart();
    QLineEdit* makeBox(FilterBox box);
    QLabel* captionFor(FilterBox box);

    TestFn test_;
    TestResult lastTest_;
    std::array<QLineEdit*, kFilterBoxCount> boxes_{};
    QCheckBox* tagged_ = nullptr;
    QCheckBox* reverse_ = nullptr;
    QLabel* matches_ = nullptr;
    QLabel* dateNote_ = nullptr;
};

}  // namespace vm
