#include "dialer/dialer.h"

#include <QEventLoop>
#include <QTimer>

#include "core/ini_file.h"
#include "core/messages.h"
#include "dialer/serial_port.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Dial Phone Number");

QString portLabel(const DialRequest& request) {
    return QStringLiteral("%1 (%2)").arg(comPortName(request.port), request.device);
}

}  // namespace

QString comPortName(int port) {
    return QStringLiteral("COM%1").arg(port + 1);
}

QString serialDevice(const QString& settingsFile, int port) {
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(port);
    const QString device =
        IniFile(settingsFile).readString(QStringLiteral("Dialing"), comPortName(port), fallback);
    return device.trimmed().isEmpty() ? fallback : device.trimmed();
}

void Dialer::processEventsFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

DialOutcome Dialer::dial(const DialRequest& request) {
    // The prefix alone (an outside line) would dial a useless call.
    if (dialableText(request.number).isEmpty()) {
        inform(QStringLiteral("There is no phone number to dial."));
        return DialOutcome::NothingToDial;
    }
    const QByteArray dialBytes = dialCommand(request.prefix + request.number, request.method);
    SerialPort port;
    if (!port.open(request.device)) {
        showError(
            QStringLiteral("Unable to open %1: %2").arg(portLabel(request), port.errorString()),
            kCaption);
        return DialOutcome::PortUnavailable;
    }
    const auto unableToDial = [&] {
        showError(QStringLiteral("Unable to dial number: %1 %2.\nCheck that the modem is connected "
                                 "and switched on, and that the port is the modem's.")
                      .arg(portLabel(request), port.errorString()),
                  kCaption);
        return DialOutcome::WriteFailed;
    };
    const QByteArray init = initCommand(request.init);
    if (!init.isEmpty()) {
        if (!port.write(init, writeLimit)) return unableToDial();
        pause(initPause);
    }
    if (!port.write(dialBytes, writeLimit)) return unableToDial();
    inform(QStringLiteral("Pick up phone"));
    if (!port.write(hangUpCommand(), writeLimit)) {
        showError(QStringLiteral("Unable to hang up the modem on %1: %2")
                      .arg(portLabel(request), port.errorString()),
                  kCaption);
        return DialOutcome::HangUpFailed;
    }
    return DialOutcome::Dialed;
}

}  // namespace vm
