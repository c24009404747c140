#include "labels/label_setup_store.h"

#include "layout/layout_rows.h"

#include <QFile>

#include "core/field_text.h"
#include "xbase/table.h"

namespace vm {

namespace {

QString text(const xbase::Table& t, const char* field) {
    return QString::fromStdString(t.getString(t.requireField(field))).trimmed();
}

double number(const xbase::Table& t, const char* field) {
    return t.getNumber(t.requireField(field));
}

LabelSetup readGeometry(const xbase::Table& t) {
    LabelSetup s;
    s.printer = text(t, "PRINTER");
    s.labelHeight = number(t, "LBLHEIGHT");
    s.labelWidth = number(t, "LBLWIDTH");
    s.across = int(number(t, "NBRACROSS"));
    s.down = int(number(t, "NBRDOWN"));
    s.topMargin = number(t, "TOPMARG");
    s.leftMargin = number(t, "LEFTMARG");
    s.horizontalPitch = number(t, "HORIZPITCH");
    s.verticalPitch = number(t, "VERTPITCH");
    s.sheetWidth = number(t, "SHEETWIDTH");
    s.sheetHeight = number(t, "SHEETDEPTH");
    s.paperSize = text(t, "PAPERSIZE");
    s.shape = text(t, "LBLSHAPE");
    s.manufacturer = text(t, "MANUFAC");
    s.productType = text(t, "PRODTYPE");
    s.midExtraX = number(t, "MIDEXTRAX");
    s.midExtraY = number(t, "MIDEXTRAY");
    s.art = text(t, "ART");
    return s;
}

void setNumber(xbase::Table& t, const char* field, double value) {
    t.setNumber(t.requireField(field), value);
}

}  // namespace

LabelSetup readLabelSetup(const xbase::Table& t) {
    LabelSetup s = readGeometry(t);
    s.description = text(t, "DESCRIPT");
    s.templateDescription = text(t, "TPLDESCRIP");
    s.layoutFile = text(t, "BINARY");
    return s;
}

LabelSetup readLabelStock(const xbase::Table& t) {
    LabelSetup s = readGeometry(t);
    s.description.clear();
    s.templateDescription = text(t, "DESCRIPT");
    s.layoutFile.clear();
    return s;
}

void writeLabelSetup(xbase::Table& t, const LabelSetup& s) {
    setFieldText(t, "DESCRIPT", storedDescription(s.description));
    setFieldText(t, "PRINTER", s.printer);
    const std::pair<const char*, double> lengths[] = {
        {"LBLHEIGHT", s.labelHeight},      {"LBLWIDTH", s.labelWidth},
        {"TOPMARG", s.topMargin},          {"LEFTMARG", s.leftMargin},
        {"HORIZPITCH", s.horizontalPitch}, {"VERTPITCH", s.verticalPitch},
        {"SHEETWIDTH", s.sheetWidth},      {"SHEETDEPTH", s.sheetHeight},
        {"MIDEXTRAX", s.midExtraX},        {"MIDEXTRAY", s.midExtraY}};
    for (const auto& [field, inches] : lengths) setNumber(t, field, roundedLength(inches));
    setNumber(t, "NBRACROSS", s.across);
    setNumber(t, "NBRDOWN", s.down);
    setFieldText(t, "PAPERSIZE", s.paperSize);
    setFieldText(t, "TPLDESCRIP", s.templateDescription);
    setFieldText(t, "MANUFAC", s.manufacturer);
    setFieldText(t, "PRODTYPE", s.productType);
    setFieldText(t, "LBLSHAPE", s.shape);
    setFieldText(t, "ART", s.art);
    setFieldText(t, "BINARY", s.layoutFile);
}

LabelSetupStore::LabelSetupStore(xbase::Table& table, QString sysdataDir)
    : table_(table), files_(std::move(sysdataDir), LayoutFileKind::Label) {}

std::vector<LabelSetupStore::Entry> LabelSetupStore::entries() const {
    std::vector<Entry> all;
    forEachLiveRow(table_, [&](std::uint32_t recNo) {
        all.push_back({recNo, readLabelSetup(table_)});
    });
    return all;
}

std::optional<QString> LabelSetupStore::layoutPath(const LabelSetup& setup) const {
    return files_.path(setup.layoutFile);
}

bool LabelSetupStore::layoutExists(const LabelSetup& setup) const {
    return files_.exists(setup.layoutFile);
}

bool LabelSetupStore::takeNewLayoutFile(LabelSetup& setup) const {
    const auto name = files_.newName();
    if (!name) return false;
    setup.layoutFile = *name;
    return true;
}

StoreOutcome LabelSetupStore::writeRow(std::optional<std::uint32_t> recNo,
                                       const LabelSetup& setup) {
    return writeLayoutRow(
        table_, recNo, [&setup](xbase::Table& t) { writeLabelSetup(t, setup); },
        QStringLiteral("label setup"));
}

StoreOutcome LabelSetupStore::save(std::optional<std::uint32_t> recNo, LabelSetup& setup,
                                   const SaveLayout& saveLayout) {
    if (!layoutPath(setup) && !takeNewLayoutFile(setup)) {
        return {false, files_.noNameLeftMessage()};
    }
    const StoreOutcome saved = saveLayout(*layoutPath(setup));
    if (!saved.ok) return saved;
    return writeRow(recNo, setup);
}

StoreOutcome LabelSetupStore::remove(std::uint32_t recNo) {
    return removeLayoutRow(table_, recNo, files_, QStringLiteral("label setup"));
}

QString LabelSetupStore::cloneDescription(const QString& description) {
    return storedDescription(QStringLiteral("Clone of :") + description);
}

QString LabelSetupStore::missingLayoutMessage() {
    return QStringLiteral("Label definition file has been removed from the sysdata directory");
}

StoreOutcome LabelSetupStore::clone(std::uint32_t recNo, std::uint32_t* cloneRecNo) {
    table_.go(recNo);
    LabelSetup copy = readLabelSetup(table_);
    copy.description = cloneDescription(copy.description);
    const StoreOutcome cloned = cloneLayoutRow(
        files_, copy.layoutFile, [&] { return writeRow(std::nullopt, copy); },
        missingLayoutMessage());
    if (cloned.ok && cloneRecNo) *cloneRecNo = table_.recNo();
    return cloned;
}

}  // namespace vm
