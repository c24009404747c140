#include "dialer/dial_commands.h"

namespace vm {

namespace {

const QByteArray kLineEnd("\r\n");

bool isDialable(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringView(u"*#,WPT").contains(c);
}

}  // namespace

QString dialableText(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if (isDialable(c)) kept.append(c);
    }
    return kept;
}

QByteArray initCommand(const QString& init) {
    QString command;
    for (const QChar c : init) {
        // Printable ASCII only: a modem takes nothing else, and a line break
        // would start a second command.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) command.append(c);
    }
    command = command.trimmed();
    if (command.isEmpty()) return {};
    if (!command.startsWith(QLatin1String("AT"), Qt::CaseInsensitive)) {
        command.prepend(QLatin1String("AT"));
    }
    return command.toLatin1() + kLineEnd;
}

QByteArray dialCommand(const QString& number, DialMethod method) {
    const QString digits = dialableText(number);
    if (digits.isEmpty()) return {};
    const QByteArray verb = method == DialMethod::Pulse ? "ATDP" : "ATDT";
    return verb + digits.toLatin1() + kLineEnd;
}

QByteArray hangUpCommand() {
    return QByteArray("ATH") + kLineEnd;
}

}  // namespace vm
