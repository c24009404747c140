#include "dialer/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vm {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::open(const QString& device) {
    close();
    device_ = device;
    error_.clear();
    // Non-blocking: a port without carrier would otherwise hold the open.
    const int fd =
        ::open(device.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(systemError(errno));
    if (!::isatty(fd)) {
        ::close(fd);
        return fail(QStringLiteral("not a serial port"));
    }
    fd_ = fd;
    termios settings{};
    if (::tcgetattr(fd_, &settings) == 0) {
        savedSettings_ = QByteArray(reinterpret_cast<const char*>(&settings), sizeof settings);
        if ((settings.c_cflag & CLOCAL) == 0) {
            settings.c_cflag |= CLOCAL;
            restoreSettings_ = ::tcsetattr(fd_, TCSANOW, &settings) == 0;
        }
    }
    return true;
}

bool SerialPort::write(const QByteArray& bytes, std::chrono::milliseconds limit) {
    if (fd_ < 0) return fail(QStringLiteral("the port is not open"));
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + sent, std::size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int error = errno;
            ::tcflush(fd_, TCOFLUSH);
            return fail(systemError(error));
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wanted{fd_, POLLOUT, 0};
        const int ready = left > 0 ? ::poll(&wanted, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (wanted.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            // Nothing takes the bytes (no modem, handshake held): drop what
            // is queued so neither this command nor the close waits on it.
            ::tcflush(fd_, TCOFLUSH);
            return fail(ready < 0 ? systemError(errno) : QStringLiteral("the port took no data"));
        }
    }
    return true;
}

void SerialPort::close() {
    if (fd_ < 0) return;
    if (restoreSettings_) {
        termios settings{};
        std::memcpy(&settings, savedSettings_.constData(), sizeof settings);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    ::close(fd_);
    fd_ = -1;
    restoreSettings_ = false;
}

bool SerialPort::fail(const QString& reason) {
    error_ = reason;
    return false;
}

}  // namespace vm
