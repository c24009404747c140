#include "design/surface_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "layout/base_label.h"
#include "layout/layout_stream.h"
#include "layout/multi_line_labels.h"

namespace vm::design {

SurfaceClipboard::SurfaceClipboard(const TGLabelObjectFiler& filer, QClipboard* clipboard)
    : filer_(filer), clipboard_(clipboard ? clipboard : QGuiApplication::clipboard()) {}

FilerOutcome SurfaceClipboard::copy(const TGLabelObjectFiler::ObjectRefs& objects) const {
    std::string bytes;
    try {
        layout::LayoutStreamWriter writer(bytes);
        filer_.writeList(writer, objects);
    } catch (const std::exception& e) {
        return {
            false,
            QStringLiteral("The objects cannot be copied: %1").arg(QString::fromUtf8(e.what()))};
    }
    auto* data = new QMimeData;
    data->setData(QLatin1String(kMimeType), QByteArray(bytes.data(), qsizetype(bytes.size())));
    data->setText(plainTextOf(objects));
    clipboard_->setMimeData(data);
    return {};
}

bool SurfaceClipboard::canPaste() const {
    const QMimeData* data = clipboard_->mimeData();
    return data && data->hasFormat(QLatin1String(kMimeType));
}

FilerOutcome SurfaceClipboard::paste(const TGLabelObjectFiler::NameInUse& nameInUse,
                                     TGLabelObjectFiler::Objects& pasted, qint64 nowMs) {
    pasted.clear();
    if (!canPaste() || nowMs - lastPaste_ < kPasteRepeatMs) return {};
    const QByteArray bytes = clipboard_->mimeData()->data(QLatin1String(kMimeType));
    try {
        layout::LayoutStreamReader reader(
            std::string_view(bytes.constData(), std::size_t(bytes.size())));
        pasted = filer_.readList(reader, nameInUse);
    } catch (const std::exception& e) {
        pasted.clear();
        return {false, QStringLiteral("The clipboard's objects cannot be pasted: %1")
                           .arg(QString::fromUtf8(e.what()))};
    }
    for (auto& o : pasted) {
        o->setBounds(o->left() + kPasteOffset, o->top() + kPasteOffset, o->width(), o->height());
    }
    lastPaste_ = nowMs;
    return {};
}

QString plainTextOf(const TGLabelObjectFiler::ObjectRefs& objects) {
    QStringList lines;
    for (const TGGraphicControl* o : objects) {
        if (const auto* label = dynamic_cast<const TGBaseLabel*>(o)) {
            lines << label->caption();
        } else if (const auto* multi = dynamic_cast<const TGMultiLineBaseLabel*>(o)) {
            lines << multi->items();
        }
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vm::design
