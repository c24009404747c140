// Fuzz target for the RTF reader and writer of letters.
//
// Input: the bytes of a letter's body, RTF or not. Reading must end without
// harm and give a page with room for text; the letter it gives, written,
// read and written again, must give the same RTF text and page.
// The list of sources stays on one line for scripts/fuzz/run.
// clang-format off
// Sources: src/letters/rtf_control_words.cpp src/letters/rtf_document.cpp src/letters/rtf_document_builder.cpp src/letters/rtf_output.cpp src/letters/rtf_picture_reader.cpp src/letters/rtf_picture_writer.cpp src/letters/rtf_reader.cpp src/letters/rtf_reader_state.cpp src/letters/rtf_tables.cpp src/letters/rtf_text_decoder.cpp src/letters/rtf_tokenizer.cpp src/letters/rtf_writer.cpp
// clang-format on

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "letters/rtf_reader.h"
#include "letters/rtf_writer.h"

// Fontconfig keeps its pattern caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fonts need an application; there is no display. Damaged pictures make
    // the image readers complain on every input: keep the log readable.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QTextDocument document;
    const vm::RtfReadResult read = vm::readRtf(bytes, document);
    if (!read.page.leavesTextArea()) std::abort();

    const std::string written = vm::writeRtf(document, read.page);
    QTextDocument again;
    const vm::RtfReadResult reread = vm::readRtf(written, again);
    if (!reread.wasRtf || !(reread.page == read.page)) std::abort();
    if (vm::writeRtf(again, reread.page) != written) std::abort();
    return 0;
}
