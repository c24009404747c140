#pragma once
// The bytes a Hayes-compatible modem is sent to dial a number.

#include <QByteArray>
#include <QString>

namespace vm {

enum class DialMethod { Tone, Pulse };

// Only the characters a dial command may carry: digits, * and #, the pause
// (,), wait-for-tone (W), pulse (P) and tone (T) modifiers. Everything else
// is dropped, so a phone field can never end the dial command early (CR, LF)
// or chain another command after it (;).
QString dialableText(const QString& text);

// The initialisation command for `init`, AT put in front unless it starts
// with AT in any case, followed by CR LF. Control characters are dropped so
// the setting stays one command. Empty for an empty (or blank) setting.
QByteArray initCommand(const QString& init);

// "ATDT" (or "ATDP" for pulse) with the dialable characters of `number` and
// CR LF; empty when nothing dialable is left.
QByteArray dialCommand(const QString& number, DialMethod method);

// Hangs the modem up, so the call goes on on the handset.
QByteArray hangUpCommand();

}  // namespace vm
