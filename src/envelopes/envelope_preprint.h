#pragma once

#include <QDialog>
#include <QSizeF>

#include "core/settings.h"

class QLabel;

namespace vm {

class EnvelopePrinterDevice;

// "Envelope Print": the printer and the feed an envelope run is about to
// use, a warning when the paper does not fit the envelope, and the ways to
// change both before Ok.
class TEnvelopePrePrint : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1018;

    // `envelope` is the layout's envelope in inches. The device is changed
    // in place by Printer Setup and Paper Feed Method.
    TEnvelopePrePrint(EnvelopePrinterDevice& device, const EnvelopeFeed& feed, QSizeF envelope,
                      QWidget* parent = nullptr);

    // The feed as the dialog leaves it; the caller takes it on Ok.
    const EnvelopeFeed& feed() const { return feed_; }

    // Shows what the device and the feed are now.
    void refill();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PrinterSetupClick();
    void PaperFeedClick();

    EnvelopePrinterDevice& device_;
    EnvelopeFeed feed_;
    QSizeF envelope_;
    QLabel* printer_;
    QLabel* paper_;
    QLabel* source_;
    QLabel* orientation_;
    QLabel* picture_;
    QLabel* description_;
    QLabel* warning_;
};

}  // namespace vm
