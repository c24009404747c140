// The modem conversation on a pseudo-terminal pair standing in for the
// serial port: what the modem receives, what the user is told, and a port
// whose other end takes nothing.
#include "dialer/dialer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/ini_file.h"
#include "core/messages.h"
#include "core/test_support.h"
#include "dialer/pty_pair.h"

using namespace vm;
using namespace std::chrono_literals;

namespace {

class DialerOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
        pair_.emplace();
        ASSERT_TRUE(pair_->ready());
        dialer_.pause = [this](std::chrono::milliseconds time) { pauses_.push_back(time); };
    }

    DialRequest request(const QString& prefix, const QString& number, const QString& init = {}) {
        DialRequest r;
        r.port = 1;
        r.device = pair_->modemEnd;
        r.prefix = prefix;
        r.number = number;
        r.init = init;
        return r;
    }

    std::optional<test::SocatPair> pair_;
    Dialer dialer_;
    std::vector<std::chrono::milliseconds> pauses_;
};

}  // namespace

TEST_F(DialerOnPty, DialsThePrefixedNumberThenHangsUp) {
    MessageScript messages;
    EXPECT_EQ(DialOutcome::Dialed, dialer_.dial(request("9", "555-0100")));
    const QByteArray expected = "ATDT95550100\r\nATH\r\n";
    EXPECT_EQ(expected, pair_->read(expected.size(), 2s));
    EXPECT_EQ(QStringList{"Pick up phone"}, messages.texts());
    EXPECT_TRUE(pauses_.empty()) << "no pause without an initialisation command";
}

TEST_F(DialerOnPty, InitialisationCommandGoesFirstWithItsPause) {
    MessageScript messages;
    DialRequest r = request("", "5550100", "&F");
    r.method = DialMethod::Pulse;
    EXPECT_EQ(DialOutcome::Dialed, dialer_.dial(r));
    const QByteArray expected = "AT&F\r\nATDP5550100\r\nATH\r\n";
    EXPECT_EQ(expected, pair_->read(expected.size(), 2s));
    ASSERT_EQ(1u, pauses_.size());
    EXPECT_EQ(1500ms, pauses_.front());
}

TEST_F(DialerOnPty, APhoneFieldCannotSendACommandOfItsOwn) {
    MessageScript messages;
    EXPECT_EQ(DialOutcome::Dialed, dialer_.dial(request("9,", "555-0100\r\nATZ;ATS0=1")));
    const QByteArray expected = "ATDT9,5550100TT01\r\nATH\r\n";
    EXPECT_EQ(expected, pair_->read(expected.size() + 1, 500ms));
}

TEST_F(DialerOnPty, NoNumberSendsNothing) {
    for (const QString& number : {QString(), QStringLiteral(" - "), QStringLiteral("\r\n;")}) {
        MessageScript messages;
        // The prefix alone is not a number either.
        EXPECT_EQ(DialOutcome::NothingToDial, dialer_.dial(request("9", number)));
        EXPECT_EQ(QStringList{"There is no phone number to dial."}, messages.texts());
    }
    EXPECT_EQ(QByteArray(), pair_->read(1, 200ms));
}

TEST(Dialer, APortThatCannotBeOpenedIsNamed) {
    QTemporaryDir dir;
    const QString plainFile = dir.filePath("notaport");
    test::put(plainFile, "keep me");
    struct Case {
        QString device;
        QString message;
    };
    const Case cases[] = {
        {dir.filePath("ttyS9"),
         "Unable to open COM3 (" + dir.filePath("ttyS9") + "): No such file or directory"},
        // A file named by mistake is never written over.
        {plainFile, "Unable to open COM3 (" + plainFile + "): not a serial port"},
    };
    for (const Case& c : cases) {
        MessageScript messages;
        Dialer dialer;
        DialRequest r;
        r.port = 2;
        r.device = c.device;
        r.number = QStringLiteral("5550100");
        EXPECT_EQ(DialOutcome::PortUnavailable, dialer.dial(r));
        ASSERT_EQ(1u, messages.shown().size());
        EXPECT_EQ(MessageKind::Error, messages.shown()[0].kind);
        EXPECT_EQ(c.message, messages.shown()[0].text);
    }
    EXPECT_EQ(QByteArray("keep me"), test::contents(plainFile));
}

TEST(Dialer, APortNothingReadsFailsWithinTheWriteLimit) {
    // A pseudo-terminal whose master is never read: once its buffer is full
    // the port takes no more, as a serial port with no modem behind it.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, ::grantpt(master));
    ASSERT_EQ(0, ::unlockpt(master));
    const QString device = QString::fromLocal8Bit(::ptsname(master));
    const int filler = ::open(device.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(filler, 0);
    termios raw{};
    ASSERT_EQ(0, ::tcgetattr(filler, &raw));
    ::cfmakeraw(&raw);
    ASSERT_EQ(0, ::tcsetattr(filler, TCSANOW, &raw));
    // The kernel moves written bytes on to the master side behind our back:
    // the port counts as full once it still refuses after a pause.
    const QByteArray chunk(4096, 'x');
    bool full = false;
    for (int round = 0; round < 200 && !full; ++round) {
        while (::write(filler, chunk.constData(), std::size_t(chunk.size())) > 0) {
        }
        ::usleep(20000);
        full = ::write(filler, chunk.constData(), 1) < 0;
    }
    ASSERT_TRUE(full);

    MessageScript messages;
    Dialer dialer;
    dialer.writeLimit = 150ms;
    dialer.pause = [](std::chrono::milliseconds) {};
    DialRequest r;
    r.device = device;
    r.number = QStringLiteral("5550100");
    r.init = QStringLiteral("&F");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DialOutcome::WriteFailed, dialer.dial(r));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    ASSERT_EQ(1u, messages.shown().size());
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Unable to dial number: COM1 (" + device +
                                                    ") the port took no data."))
        << messages.shown()[0].text.toStdString();
    ::close(filler);
    ::close(master);
}

TEST(Dialer, PortsMapToDevicesThroughTheSettings) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("VELMON.ini");
    EXPECT_EQ(QStringLiteral("/dev/ttyS0"), serialDevice(ini, 0));
    EXPECT_EQ(QStringLiteral("/dev/ttyS3"), serialDevice(ini, 3));
    IniFile file(ini);
    ASSERT_TRUE(file.writeString("Dialing", "COM2", "/dev/ttyUSB0"));
    ASSERT_TRUE(file.writeString("Dialing", "COM3", " "));
    EXPECT_EQ(QStringLiteral("/dev/ttyUSB0"), serialDevice(ini, 1));
    EXPECT_EQ(QStringLiteral("/dev/ttyS2"), serialDevice(ini, 2));
    EXPECT_EQ(QStringLiteral("COM4"), comPortName(3));
}
