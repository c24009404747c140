#include "image_object.h"

#include <QDir>
#include <QPainter>

#include "core/messages.h"
#include "layout_units.h"
#include "metafile/metafile.h"
#include "print/print_job.h"

namespace vm {

namespace {

// The stand-in on the design surface for a metafile none of whose records
// could be drawn: a frame with a word. Paper gets nothing.
void paintPlaceholder(QPainter& painter, const QRect& box) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(fontForDevice(QFont("Arial", 8), painter.device()));
    painter.drawText(box, Qt::AlignCenter, "Picture");
    painter.restore();
}

}  // namespace

TGImage::TGImage(QObject* owner) : TGGraphicControl(owner) {
    setLoading(true);
    setBounds(0, 0, 105, 105);
    setLoading(false);
}

const PropertyList& TGImage::properties() const {
    using T = TGImage;
    static const PropertyList list =
        PropertyBuilder<T>(TGGraphicControl::properties())
            .addBool("AutoSize", false, StoreRule::WhenNotDefault, &T::autoSize, &T::setAutoSize)
            .add(
                "Picture.Data", PropertyKind::Binary, QByteArray(), StoreRule::WhenNotEmpty,
                [](const T& o) { return QVariant(o.picture().streamData()); },
                [](T& o, const QVariant& v) {
                    if (v.typeId() != QMetaType::QByteArray) {
                        throw PropertyError("value does not suit Picture.Data");
                    }
                    try {
                        o.setPicture(Picture::fromStreamData(v.toByteArray()));
                    } catch (const PictureError& e) {
                        throw PropertyError(std::string("Picture.Data: ") + e.what());
                    }
                })
            .addBool("Stretch", true, StoreRule::WhenNotDefault, &T::stretch, &T::setStretch)
            .list();
    return list;
}

void TGImage::setAutoSize(bool on) {
    autoSize_ = on;
    if (on) stretch_ = false;
    fitToPicture();
    repaint();
}

void TGImage::setStretch(bool on) {
    stretch_ = on;
    if (on) autoSize_ = false;
    repaint();
}

void TGImage::setPicture(const Picture& picture) {
    picture_ = picture;
    fitToPicture();
    repaint();
}

void TGImage::fitToPicture() {
    if (!autoSize_ || scale() != 1.0 || loading()) return;
    const QSize size = picture_.size();
    if (size.width() > 0 && size.height() > 0) {
        setBounds(left(), top(), size.width(), size.height());
    }
}

bool TGImage::loadFromFile(const QString& fileName) {
    try {
        picture_ = Picture::fromFile(fileName);
        return true;
    } catch (const PictureError&) {
        picture_ = Picture();
        inform("Error loading file!");
        return false;
    }
}

void TGImage::loadImageFromDisk() {
    const QString startDir = QDir::currentPath();
    const auto choice = dialogs().browseImage({QString(), stretch_, autoSize_});
    if (choice && !choice->fileName.isEmpty()) {
        if (loadFromFile(choice->fileName)) {
            stretch_ = choice->stretch;
            autoSize_ = choice->autoSize && !choice->stretch;
            fitToPicture();
            notifyChanged();
        }
        repaint();
    }
    QDir::setCurrent(startDir);
}

void TGImage::paint(QPainter& painter) {
    fitToPicture();
    const QRect box(0, 0, width(), height());
    if (picture_.isEmpty()) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.restore();
    } else {
        const QSize own = picture_.size().isEmpty() ? box.size() : picture_.size();
        const QRect target = stretch_ || scale() != 1.0 ? box : QRect(QPoint(), own);
        if (picture_.kind() != Picture::Kind::Metafile) {
            painter.drawImage(target, picture_.image());
        } else if (!metafile::play(painter, picture_.bytes(), target)) {
            paintPlaceholder(painter, box);
        }
    }
    paintSelection(painter);
}

void TGImage::printObject(PrintJob& job, double x, double y) {
    const QRectF rect = paperRect(x, y);
    if (picture_.kind() == Picture::Kind::Bitmap) {
        // On paper a picture always fills its box.
        job.drawImage(rect, picture_.image());
    } else if (picture_.kind() == Picture::Kind::Metafile) {
        job.drawMetafile(rect, picture_.bytes());
    }
}

void TGImage::addMenuEntries(ObjectMenu& m) {
    m.addSeparator();
    m.addAction("Load Image From Disk", [this] { loadImageFromDisk(); });
    m.addSeparator();
    m.addCheckable("Stretch to Fit", [this] {
        setStretch(!stretch_);
        notifyChanged();
    });
    m.addCheckable("AutoSize", [this] {
        setAutoSize(!autoSize_);
        notifyChanged();
    });
}

void TGImage::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    if (QAction* a = m->find("Stretch to Fit")) a->setChecked(stretch_);
    if (QAction* a = m->find("AutoSize")) a->setChecked(autoSize_);
}

}  // namespace vm
