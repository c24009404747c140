#include "tag_id.h"

#include <optional>

namespace vm {

namespace {

constexpr int kFirstYear = 1995;
// Two base-36 digits of year part at most: 8 characters in all.
constexpr int kLastYear = kFirstYear + 36 * 36 - 1;
// "mmddhhnnss" of any real date needs exactly six base-36 digits.
constexpr int kTimeDigits = 6;

// Local wall-clock time without a time zone: stepping a second never jumps
// over a daylight-saving change.
QDateTime wallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

QDateTime earliest() {
    return wallClock(QDate(kFirstYear, 1, 1), QTime(0, 0, 0));
}

QDateTime latest() {
    return wallClock(QDate(kLastYear, 12, 31), QTime(23, 59, 59));
}

QDateTime clamped(const QDateTime& now) {
    QDateTime t =
        wallClock(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    if (!t.isValid() || t < earliest()) return earliest();
    if (t > latest()) return latest();
    return t;
}

QString idFor(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    const qint64 stamp = qint64(d.month()) * 100000000 + qint64(d.day()) * 1000000 +
                         c.hour() * 10000 + c.minute() * 100 + c.second();
    return toBase36(d.year() - kFirstYear) + toBase36(stamp);
}

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'Z') return u - u'A' + 10;
    return -1;
}

std::optional<qint64> fromBase36(QStringView digits) {
    qint64 value = 0;
    for (QChar c : digits) {
        const int d = digitValue(c);
        if (d < 0) return std::nullopt;
        value = value * 36 + d;
    }
    return value;
}

// The time an id was made for, when it is one of ours.
std::optional<QDateTime> timeOf(const QString& id) {
    if (!isValidGlobalTagId(id) || id.size() < kTimeDigits) return std::nullopt;
    const QStringView text(id);
    const auto year = fromBase36(text.first(id.size() - kTimeDigits));
    const auto stamp = fromBase36(text.last(kTimeDigits));
    if (!year || !stamp || text.front() == u'0' || text.last(kTimeDigits).front() == u'0') {
        return std::nullopt;
    }
    const qint64 s = *stamp;
    const QDate date(kFirstYear + int(*year), int(s / 100000000), int(s / 1000000 % 100));
    const QTime time(int(s / 10000 % 100), int(s / 100 % 100), int(s % 100));
    if (s >= 10000000000 || !date.isValid() || !time.isValid()) return std::nullopt;
    return wallClock(date, time);
}

}  // namespace

QString toBase36(qint64 value) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out;
    while (value > 0) {
        out.prepend(QLatin1Char(kDigits[value % 36]));
        value /= 36;
    }
    return out;
}

QString makeGlobalTagId(const QDateTime& now) {
    return idFor(clamped(now));
}

QString makeGlobalTagId(const QDateTime& now, const QString& previous) {
    QDateTime t = clamped(now);
    if (const auto last = timeOf(previous); last && t <= *last) {
        t = last->addSecs(1);
        // Past the last second an id can name: start again from the first.
        if (t > latest()) t = earliest();
    }
    QString id = idFor(t);
    if (id == previous) id = idFor(t == latest() ? earliest() : t.addSecs(1));
    return id;
}

bool isValidGlobalTagId(const QString& id) {
    if (id.isEmpty() || id.size() > 8) return false;
    for (QChar c : id) {
        if (digitValue(c) < 0) return false;
    }
    return true;
}

}  // namespace vm
