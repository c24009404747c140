#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/printer_check.h"
#include "design/record_scope.h"
#include "labels/label_sheet.h"
#include "labels/presort.h"

class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;

namespace vm {

// The print half of the Print Labels window: what to print, the printer,
// Print and Preview. Each run asks for the positions and copies, then runs
// the label loop in the status window, and shows a preview or sends the
// labels to the printer; the address table is given back as it was.
class RecordChoiceBox;

class LabelPrintPanel : public QWidget {
    Q_OBJECT
public:
    using CurrentSetup = std::function<LabelSetup()>;
    using LayoutPath = std::function<std::optional<QString>(const LabelSetup&)>;
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString& name)>;

    LabelPrintPanel(const PrintTableContext& context, QString settingsFile,
                    CurrentSetup currentSetup, LayoutPath layoutPath, QWidget* parent = nullptr);
    ~LabelPrintPanel() override;

    // Where the printers come from, and how one is opened (tests).
    void setPrinterSource(PrinterList::Source source);
    void setPrinterFactory(PrinterFactory factory) { openPrinter_ = std::move(factory); }

    RecordRequest request() const;
    const PositionMask& mask() const { return mask_; }
    void print() { run(true); }
    void preview() { run(false); }

private:
    void run(bool printing);
    void choiceChanged();
    void fillPrinters();

    PrintTableContext context_;
    QString settingsFile_;
    CurrentSetup currentSetup_;
    LayoutPath layoutPath_;
    PrinterList printers_;
    PrinterFactory openPrinter_;
    // A presort runs once (needs the records chosen) and stands until the
    // choice of records changes.
    bool presortReady(xbase::Table& table);

    // Kept between runs of this window.
    PositionMask mask_;
    int copies_ = 1;
    std::optional<PresortPlan> presort_plan_;
    RecordChoiceBox* what_;
    QCheckBox* presort_;
    QComboBox* printer_;
};

}  // namespace vm
