#include "design/surface_dialogs.h"

#include "design/property_dialogs.h"

namespace vm {

SurfaceDialogs::Runner& SurfaceDialogs::runner() {
    static Runner run = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    return run;
}

namespace {

// Runs the dialog and reads its answer on Ok.
template <class Dialog, class Read>
auto answer(Dialog& dialog, Read read) -> std::optional<decltype(read(dialog))> {
    if (!SurfaceDialogs::runner()(dialog)) return std::nullopt;
    return read(dialog);
}

}  // namespace

std::optional<QString> SurfaceDialogs::editLabelText(const QString& text) {
    TGetLabelText dialog(text, parent_);
    return answer(dialog, [](TGetLabelText& d) { return d.text(); });
}

std::optional<QStringList> SurfaceDialogs::editLines(const LayoutFont& font,
                                                     const QStringList& lines) {
    TMultiLineTextEditor dialog(font, lines, parent_);
    return answer(dialog, [](TMultiLineTextEditor& d) { return d.lines(); });
}

std::optional<QString> SurfaceDialogs::chooseField(const QStringList& labels,
                                                   const QString& current) {
    TFieldSelectionBox dialog(labels, current, parent_);
    if (!runner()(dialog)) return std::nullopt;
    return dialog.chosen();
}

std::optional<CounterSettings> SurfaceDialogs::editCounter(const CounterSettings& settings) {
    TGetCounter dialog(settings, parent_);
    return answer(dialog, [](TGetCounter& d) { return d.settings(); });
}

std::optional<AddressLayoutSettings> SurfaceDialogs::editAddressLayout(
    const AddressLayoutSettings& settings) {
    TAddressLayout dialog(settings, parent_);
    return answer(dialog, [](TAddressLayout& d) { return d.settings(); });
}

}  // namespace vm
