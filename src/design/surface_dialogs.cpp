#include "design/surface_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include "design/effects_dialog.h"
#include "design/image_browser.h"
#include "design/imb_dialog.h"
#include "design/property_dialogs.h"
#include "design/symbol_dialog.h"
#include "layout/layout_units.h"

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

// The font the font dialog chose, in the layout's terms; the colour, which
// the dialog does not offer, is kept.
LayoutFont layoutFont(const QFont& chosen, const LayoutFont& before) {
    LayoutFont font = before;
    if (chosen.family() != before.toQFont().family()) {
        font.name = chosen.family();
        font.pitch = TFontPitch::fpDefault;
    }
    font.setPointSize(chosen.pointSize() > 0 ? chosen.pointSize() : before.pointSize());
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    return font;
}

}  // namespace

std::optional<LayoutFont> SurfaceDialogs::chooseFont(const LayoutFont& font) {
    QFontDialog dialog(font.toQFont(), parent_);
    return answer(dialog, [&font](QFontDialog& d) { return layoutFont(d.currentFont(), font); });
}

std::optional<int> SurfaceDialogs::chooseColor(int stored) {
    QColorDialog dialog(colorFromStored(stored), parent_);
    return answer(dialog, [](QColorDialog& d) { return storedFromColor(d.currentColor()); });
}

std::optional<Text3DEffects> SurfaceDialogs::edit3DEffects(const Text3DEffects& effects) {
    TGFont3DEffects dialog(effects, parent_);
    return answer(dialog, [](TGFont3DEffects& d) { return d.effects(); });
}

std::optional<SymbolChoice> SurfaceDialogs::chooseSymbol(const SymbolChoice& choice) {
    TGetSymbol dialog(
        choice, [this](const LayoutFont& f) { return chooseFont(f); }, parent_);
    return answer(dialog, [](TGetSymbol& d) { return d.choice(); });
}

std::optional<ImageChoice> SurfaceDialogs::browseImage(const ImageChoice& options) {
    TGImageBrowser dialog(options, parent_);
    return answer(dialog, [](TGImageBrowser& d) { return d.choice(); });
}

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

std::optional<IMBarCodeSettings> SurfaceDialogs::editIMBarCode(
    const IMBarCodeSettings& settings, const std::vector<RecordField>& fields) {
    TGIMBarCodeDialog dialog(settings, fields, parent_);
    return answer(dialog, [](TGIMBarCodeDialog& d) { return d.settings(); });
}

}  // namespace vm
