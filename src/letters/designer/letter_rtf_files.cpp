/*
 * Moves letters between RTF files and the editor's document. Saving writes through QSaveFile, so a
 * failed save leaves any old file as it was. Reading returns the bytes or an error text. Inserting
 * parses the RTF into a scratch document, gives its pictures names the letter does not use, and
 * pastes the result as a fragment at the caret.
 */
#include "letters/designer/letter_rtf_files.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <vector>

#include "letters/rtf_reader.h"
#include "letters/rtf_writer.h"

namespace vm {

namespace {

// True when `document` already holds an image resource under `name`.
bool hasImage(const QTextDocument& document, const QString& name) {
    return document.resource(QTextDocument::ImageResource, QUrl(name)).isValid();
}

// Gives every picture of `source` a name `target` does not use yet and adds
// the picture to `target`, so pictures already in the letter keep theirs.
void movePictures(QTextDocument& source, QTextDocument& target) {
    struct Picture {
        int position;
        QTextImageFormat format;
    };
    // Positions are all collected before any format changes, so the block iteration is not
    // disturbed by edits; a character's new format leaves positions unchanged.
    std::vector<Picture> pictures;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.charFormat().toImageFormat()});
        }
    }
    int number = 0;
    QTextCursor cursor(&source);
    for (Picture& picture : pictures) {
        const QVariant data =
            source.resource(QTextDocument::ImageResource, QUrl(picture.format.name()));
        // Numbers count up from 1 across all pictures and skip any name taken in either document;
        // if the letter already has inserted-picture-1, the first picture becomes
        // inserted-picture-2 and the next inserted-picture-3.
        QString name;
        do {
            name = QStringLiteral("inserted-picture-%1").arg(++number);
        } while (hasImage(target, name) || hasImage(source, name));
        target.addResource(QTextDocument::ImageResource, QUrl(name), data);
        picture.format.setName(name);
        // Selects the picture's single character and gives it the new name, so the fragment refers
        // to the resource just added to the target.
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}

}  // namespace

std::optional<QString> saveRtfFile(const QString& path, const QTextDocument& document,
                                   const LetterPage& page) {
    const std::string rtf = writeRtf(document, page);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf.data(), qint64(rtf.size())) < 0 ||
        !file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QByteArray> readRtfFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    // Refused before any reading when the reported size is already over the limit.
    if (file.size() > kMostRtfFileBytes) {
        error = QStringLiteral("The file is too large for a letter.");
        return std::nullopt;
    }
    // Reading one byte past the limit catches a file larger than its reported size, without ever
    // reading more than that.
    QByteArray bytes = file.read(kMostRtfFileBytes + 1);
    if (bytes.size() > kMostRtfFileBytes) {
        error = QStringLiteral("The file is too large for a letter.");
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

void insertRtf(QTextCursor& caret, std::string_view rtf) {
    QTextDocument inserted;
    readRtf(rtf, inserted);
    QTextDocument* target = caret.document();
    // A caret with no document has nowhere to insert, and the parsed text is dropped.
    if (!target) return;
    movePictures(inserted, *target);
    caret.insertFragment(QTextDocumentFragment(&inserted));
}

}  // namespace vm
