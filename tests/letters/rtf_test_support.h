#pragma once
// Helpers of the RTF tests: a document's paragraphs and runs as text, and
// the formats found at a piece of text.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <string_view>

#include "letters/rtf_reader.h"
#include "letters/rtf_writer.h"

namespace vm::test {

// The paragraphs' raw text (no-break spaces and line separators kept),
// joined by '\n'.
inline QString paragraphs(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts.append(block.text());
    }
    return texts.join(QLatin1Char('\n'));
}

inline QString readParagraphs(std::string_view rtf) {
    QTextDocument document;
    readRtf(rtf, document);
    return paragraphs(document);
}

// The block holding `piece`; an invalid block when none does.
inline QTextBlock blockWith(const QTextDocument& document, const QString& piece) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(piece)) return block;
    }
    return {};
}

// The format of the run holding `piece`; an empty format when none does.
inline QTextCharFormat formatOf(const QTextDocument& document, const QString& piece) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(piece)) return it.fragment().charFormat();
        }
    }
    return {};
}

inline ::testing::AssertionResult contains(const std::string& text, std::string_view part) {
    if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << part << "\" is not in:\n" << text;
}

}  // namespace vm::test
