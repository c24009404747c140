#pragma once
// The modem conversation of the phone dialer: initialise, dial, hang up.

#include <QString>

#include <chrono>
#include <functional>

#include "dialer/dial_commands.h"

namespace vm {

// COM1 to COM4 (`port` 0 to 3) are device paths kept in the settings file's
// "Dialing" section under the keys COM1 to COM4; by default /dev/ttyS0 to
// /dev/ttyS3.
QString serialDevice(const QString& settingsFile, int port);
QString comPortName(int port);

struct DialRequest {
    int port = 0;  // 0 to 3: COM1 to COM4
    QString device;
    DialMethod method = DialMethod::Tone;
    QString prefix;  // put directly before the number
    QString number;
    QString init;  // optional initialisation command
};

enum class DialOutcome { Dialed, NothingToDial, PortUnavailable, WriteFailed, HangUpFailed };

// Sends the commands; the modem's answers are never read. Every outcome is
// told to the user through the message routines: "Pick up phone" once the
// number went out (the modem is hung up when the user closes it), or why
// nothing was dialled.
class Dialer {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;

    DialOutcome dial(const DialRequest& request);

    // How long one command may take to leave; past it the port counts as
    // having no modem.
    std::chrono::milliseconds writeLimit{2000};
    // The modem's time to take the initialisation command in; the window's
    // events run meanwhile.
    std::chrono::milliseconds initPause{1500};
    Pause pause = &processEventsFor;

    static void processEventsFor(std::chrono::milliseconds time);
};

}  // namespace vm
