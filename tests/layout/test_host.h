#pragma once

#include <deque>
#include <functional>

#include "layout/layout_host.h"
#include "layout/record_source.h"

namespace vm::test {

// A surface stand-in: switches, a record, and dialogs that answer as told.
class TestDialogs : public LayoutDialogs {
public:
    std::optional<LayoutFont> font;
    std::optional<int> color;
    std::optional<QString> text;
    std::optional<QStringList> lines;
    std::optional<QString> field;
    QStringList offeredFields;
    std::optional<CounterSettings> counter;
    std::optional<AddressLayoutSettings> address;
    std::optional<ImageChoice> image;
    std::optional<IMBarCodeSettings> imb;
    std::vector<RecordField> offeredRecordFields;

    std::optional<LayoutFont> chooseFont(const LayoutFont&) override { return font; }
    std::optional<int> chooseColor(int) override { return color; }
    std::optional<QString> editLabelText(const QString&) override { return text; }
    std::optional<QStringList> editLines(const LayoutFont&, const QStringList&) override {
        return lines;
    }
    std::optional<QString> chooseField(const QStringList& list, const QString&) override {
        offeredFields = list;
        return field;
    }
    std::optional<CounterSettings> editCounter(const CounterSettings&) override { return counter; }
    std::optional<AddressLayoutSettings> editAddressLayout(const AddressLayoutSettings&) override {
        return address;
    }
    std::optional<ImageChoice> browseImage(const ImageChoice&) override { return image; }
    std::optional<IMBarCodeSettings> editIMBarCode(
        const IMBarCodeSettings&, const std::vector<RecordField>& fields) override {
        offeredRecordFields = fields;
        return imb;
    }
};

class TestHost : public LayoutHost {
public:
    bool isPrinting = false;
    bool showValues = true;
    const RecordSource* record = nullptr;
    QSize size{300, 200};
    bool selected = false;
    int selection = 0;
    int deselected = 0;
    int changes = 0;
    int refreshes = 0;
    TestDialogs answers;

    bool printing() const override { return isPrinting; }
    bool displayDataValues() const override { return showValues; }
    const RecordSource* records() const override { return record; }
    QSize surfaceSize() const override { return size; }
    bool isSelected(const TGGraphicControl&) const override { return selected; }
    int selectionCount() const override { return selection; }
    void deselect(TGGraphicControl&) override { ++deselected; }
    void layoutChanged(TGGraphicControl&) override { ++changes; }
    void refreshData() override { ++refreshes; }
    LayoutDialogs& dialogs() override { return answers; }
};

}  // namespace vm::test
