#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/settings.h"
#include "design/record_scope.h"
#include "envelopes/envelope_store.h"

class QPushButton;

namespace vm {

class EnvelopePrinterDevice;
class RecordChoiceBox;

// The print half of the Print Envelope window: what to print, Print,
// Preview and Printer Setup. A run loads the printer and feed settings,
// the layout, asks for confirmation (where the feed can be changed),
// keeps the settings, and prints one envelope a record through the status
// window; the address table is given back as it was.
class EnvelopePrintPanel : public QWidget {
    Q_OBJECT
public:
    using CurrentLayout = std::function<EnvelopeLayout()>;
    using LayoutPath = std::function<std::optional<QString>(const EnvelopeLayout&)>;

    EnvelopePrintPanel(const PrintTableContext& context, QString settingsFile,
                       CurrentLayout currentLayout, LayoutPath layoutPath,
                       QWidget* parent = nullptr);
    ~EnvelopePrintPanel() override;

    // The one printer device of the window (tests point it at a file).
    EnvelopePrinterDevice& device() { return *device_; }

    // Print and Preview need a layout.
    void setLayoutAvailable(bool available);
    // Reads the feed and printer settings (also done before every run).
    void loadPreferences();

    void print() { run(true); }
    void preview() { run(false); }
    void printerSetup();

private:
    void run(bool printing);
    // Asks where the built-in printer's PDF goes; false on Cancel.
    bool choosePdfFile();

    PrintTableContext context_;
    QString settingsFile_;
    CurrentLayout currentLayout_;
    LayoutPath layoutPath_;
    std::unique_ptr<EnvelopePrinterDevice> device_;
    EnvelopeFeed feed_;
    RecordChoiceBox* what_;
    QPushButton* print_;
    QPushButton* preview_;
};

}  // namespace vm
