// The bytes sent to the modem: the dial command, the initialisation command
// and what a phone field may put into them.
#include "dialer/dial_commands.h"

#include <gtest/gtest.h>

#include "core/test_support.h"

using namespace vm;

TEST(DialCommands, DialCommandKeepsOnlyDialCharacters) {
    struct Case {
        QString number;
        DialMethod method;
        QByteArray sent;
    };
    const Case cases[] = {
        {"9555-0100", DialMethod::Tone, "ATDT95550100\r\n"},
        {"9555-0100", DialMethod::Pulse, "ATDP95550100\r\n"},
        {"(555) 010-0100", DialMethod::Tone, "ATDT5550100100\r\n"},
        {"9,W1-800-555-0100", DialMethod::Tone, "ATDT9,W18005550100\r\n"},
        {"*67#5550100", DialMethod::Tone, "ATDT*67#5550100\r\n"},
        {"P12T34", DialMethod::Tone, "ATDTP12T34\r\n"},
        // A field cannot end the command early or chain another one.
        {"555\r\nATZ", DialMethod::Tone, "ATDT555T\r\n"},
        {"555;ATH1;", DialMethod::Tone, "ATDT555T1\r\n"},
        {"555\n+++ATH0\r", DialMethod::Pulse, "ATDP555T0\r\n"},
        // Nothing dialable: no command at all, never a bare ATDT.
        {"", DialMethod::Tone, ""},
        {" - ( ) ", DialMethod::Tone, ""},
        {"\r\n;", DialMethod::Tone, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sent, dialCommand(c.number, c.method)) << c.number.toStdString();
        const QByteArray sent = dialCommand(c.number, c.method);
        EXPECT_FALSE(sent.contains(';'));
        EXPECT_LE(sent.count('\r'), 1);
        EXPECT_LE(sent.count('\n'), 1);
    }
}

TEST(DialCommands, InitCommandGetsAtUnlessItHasIt) {
    struct Case {
        QString init;
        QByteArray sent;
    };
    const Case cases[] = {
        {"&F", "AT&F\r\n"},
        {"at&f", "at&f\r\n"},
        {"AT&F1 E0", "AT&F1 E0\r\n"},
        {"aT", "aT\r\n"},
        {"  &F  ", "AT&F\r\n"},
        {"", ""},
        {"   ", ""},
        {"&F\r\nATDT911", "AT&FATDT911\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sent, initCommand(c.init)) << c.init.toStdString();
}

TEST(DialCommands, HangUp) {
    EXPECT_EQ(QByteArray("ATH\r\n"), hangUpCommand());
}
