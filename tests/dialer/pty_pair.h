#pragma once
// Pseudo-terminals standing in for a modem's serial port in tests.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace vm::test {

// Two linked pseudo-terminals made by socat: what is written to modemEnd
// can be read from the reader's end.
class SocatPair {
public:
    static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

    SocatPair() {
        socat_.start(QStringLiteral("socat"),
                     {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0"),
                      QStringLiteral("pty,raw,echo=0")});
        if (!socat_.waitForStarted(3000)) return;
        // socat names each end on a line "... PTY is /dev/pts/N".
        QByteArray said;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (said.count("PTY is ") < 2 || !said.endsWith('\n')) {
            if (std::chrono::steady_clock::now() > deadline) return;
            socat_.waitForReadyRead(100);
            said += socat_.readAllStandardError();
        }
        QStringList ends;
        for (const QByteArray& line : said.split('\n')) {
            const qsizetype at = line.indexOf("PTY is ");
            if (at >= 0) ends << QString::fromLocal8Bit(line.mid(at + 7).trimmed());
        }
        modemEnd = ends.value(0);
        const QString readerEnd = ends.value(1);
        reader_ = ::open(readerEnd.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    }
    ~SocatPair() {
        if (reader_ >= 0) ::close(reader_);
        socat_.kill();
        socat_.waitForFinished(3000);
    }
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    bool ready() const { return reader_ >= 0 && !modemEnd.isEmpty(); }

    // What arrived within `limit`; returns early once `expected` bytes are in.
    QByteArray read(qsizetype expected, std::chrono::milliseconds limit) {
        QByteArray got;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (got.size() < expected) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd wanted{reader_, POLLIN, 0};
            if (::poll(&wanted, 1, int(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(reader_, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, n);
        }
        return got;
    }

    QString modemEnd;

private:
    QProcess socat_;
    int reader_ = -1;
};

}  // namespace vm::test
