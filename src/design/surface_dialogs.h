#pragma once

#include <QDialog>
#include <functional>

#include "layout/layout_host.h"

namespace vm {

// The property dialogs as the layout objects ask for them: each opens
// modally over the surface and answers nothing on Cancel, so the object is
// left exactly as it was.
class SurfaceDialogs : public LayoutDialogs {
public:
    explicit SurfaceDialogs(QWidget* parent) : parent_(parent) {}

    // How a dialog is run: modally, true for Ok. Tests answer in the user's
    // place by setting another runner.
    using Runner = std::function<bool(QDialog&)>;
    static Runner& runner();

    // The platform's font and colour dialogs.
    std::optional<LayoutFont> chooseFont(const LayoutFont& font) override;
    std::optional<int> chooseColor(int stored) override;

    std::optional<QString> editLabelText(const QString& text) override;
    std::optional<Text3DEffects> edit3DEffects(const Text3DEffects& effects) override;
    std::optional<SymbolChoice> chooseSymbol(const SymbolChoice& choice) override;
    std::optional<ImageChoice> browseImage(const ImageChoice& options) override;
    std::optional<QStringList> editLines(const LayoutFont& font, const QStringList& lines) override;
    std::optional<QString> chooseField(const QStringList& labels, const QString& current) override;
    std::optional<CounterSettings> editCounter(const CounterSettings& settings) override;
    std::optional<AddressLayoutSettings> editAddressLayout(
        const AddressLayoutSettings& settings) override;
    std::optional<IMBarCodeSettings> editIMBarCode(const IMBarCodeSettings& settings,
                                                   const std::vector<RecordField>& fields) override;

private:
    QWidget* parent_;
};

}  // namespace vm
