#pragma once
// RTF files the letter designer saves, loads and inserts at the caret.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

#include "letters/rtf_document.h"

class QTextCursor;
class QTextDocument;

namespace vm {

// RTF files larger than this are not read: no letter comes near it.
inline constexpr qint64 kMostRtfFileBytes = 64 * 1024 * 1024;

// Writes the letter as an RTF file, whole or not at all. The error text, or
// nothing when the file was written.
std::optional<QString> saveRtfFile(const QString& path, const QTextDocument& document,
                                   const LetterPage& page);

// The file's bytes; nothing, with `error` saying why, when it cannot be read
// or is too large.
std::optional<QByteArray> readRtfFile(const QString& path, QString& error);

// Puts a letter's RTF text (or plain text) in at the caret, over its
// selection, with its formats and pictures; its page is not taken. The
// caret ends after it.
void insertRtf(QTextCursor& caret, std::string_view rtf);

}  // namespace vm
