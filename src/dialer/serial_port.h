#pragma once
// A serial device opened for writing only, as the modem dialer needs it.

#include <QByteArray>
#include <QString>

#include <chrono>

namespace vm {

// Opens a terminal device (a serial port: /dev/ttyS*, /dev/ttyUSB*,
// /dev/ttyACM*) write-only and non-blocking. The port keeps the speed,
// parity and handshake the system gave it; only CLOCAL is set, so a modem
// that does not raise carrier detect cannot stall the open or the writes,
// and the port's settings are put back on close. Every write has a time
// limit: a port nobody takes bytes from fails instead of hanging.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False, with errorString() saying why, when the device cannot be opened
    // or is not a terminal (a plain file named by mistake is never written).
    bool open(const QString& device);
    bool isOpen() const { return fd_ >= 0; }
    // All of `bytes`, or false when the time limit passes first or the
    // device fails. What a failed write left queued is discarded, so it is
    // never sent later.
    bool write(const QByteArray& bytes, std::chrono::milliseconds limit);
    void close();

    const QString& errorString() const { return error_; }

private:
    bool fail(const QString& reason);

    int fd_ = -1;
    bool restoreSettings_ = false;
    QByteArray savedSettings_;  // the port's termios as found
    QString device_;
    QString error_;
};

}  // namespace vm
