// Fuzz target for the vCard reader and writer and the mapping to address
// fields.
//
// Input: the bytes of a vCard file. Reading ends without harm; the cards
// read, written in 3.0 and in 4.0 and read again, are written the same the
// second time; a card's record values, made into a card and back, settle
// after one more round.
// The list of sources stays on one line for scripts/fuzz/run.
// clang-format off
// Sources: src/exchange/text_encoding.cpp src/exchange/vcard.cpp src/exchange/vcard_reader.cpp src/exchange/vcard_writer.cpp src/exchange/vcard_mapping.cpp
// clang-format on

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/vcard_mapping.h"
#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"

namespace {

// The record of the only card in bytes written from a card.
vm::RecordValues recordThrough(const vm::RecordValues& values, vm::VCardVersion version) {
    const QByteArray bytes = vm::writeVCard(vm::vCardFromRecord(values, version), version);
    const vm::VCardReadResult read = vm::readVCards(bytes.toStdString());
    if (read.cards.size() != 1 || !read.problems.empty()) std::abort();
    return vm::recordFromVCard(read.cards.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const vm::VCardReadResult read = vm::readVCards(bytes);
    for (const vm::VCardVersion version : {vm::VCardVersion::V3, vm::VCardVersion::V4}) {
        const QByteArray written = vm::writeVCards(read.cards, version);
        const vm::VCardReadResult again = vm::readVCards(written.toStdString());
        if (again.cards.size() != read.cards.size() || !again.problems.empty()) std::abort();
        if (vm::writeVCards(again.cards, version) != written) std::abort();
    }
    for (const vm::VCard& card : read.cards) {
        const vm::RecordValues first = vm::recordFromVCard(card);
        for (const vm::VCardVersion version : {vm::VCardVersion::V3, vm::VCardVersion::V4}) {
            const vm::RecordValues settled = recordThrough(first, version);
            if (recordThrough(settled, version) != settled) std::abort();
        }
    }
    return 0;
}
