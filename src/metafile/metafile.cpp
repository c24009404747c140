#include "metafile.h"

#include "emf_player.h"
#include "wmf_player.h"

namespace vm::metafile {

namespace {

ByteView viewOf(const QByteArray& data) {
    return ByteView(data.constData(), std::size_t(data.size()));
}

}  // namespace

Format formatOf(const QByteArray& data) {
    if (data.size() >= 44 && data.startsWith(QByteArray("\x01\0\0\0", 4)) &&
        data.mid(40, 4) == " EMF") {
        return Format::Emf;
    }
    if (data.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) ||
        data.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
        data.startsWith(QByteArray("\x02\x00\x09\x00", 4))) {
        return Format::Wmf;
    }
    return Format::None;
}

QSizeF sizeInInches(const QByteArray& data) {
    switch (formatOf(data)) {
        case Format::Emf:
            if (const auto h = readEmfHeader(viewOf(data))) {
                const QSizeF mm = h->frame.size() / 100;
                if (mm.width() > 0 && mm.height() > 0) return mm / 25.4;
            }
            break;
        case Format::Wmf:
            if (const auto h = readWmfHeader(viewOf(data)); h && h->box && h->unitsPerInch > 0) {
                const QSizeF units = h->box->size();
                if (units.width() > 0 && units.height() > 0) return units / h->unitsPerInch;
            }
            break;
        case Format::None:
            break;
    }
    return QSizeF(0, 0);
}

bool play(QPainter& painter, const QByteArray& data, const QRectF& target) {
    if (!target.isValid() || !painter.isActive()) return false;
    switch (formatOf(data)) {
        case Format::Emf:
            return playEmf(painter, viewOf(data), target);
        case Format::Wmf:
            return playWmf(painter, viewOf(data), target);
        case Format::None:
            break;
    }
    return false;
}

}  // namespace vm::metafile
