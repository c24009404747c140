/*
 * Runs the letters command over LETTER.DBF in the sysdata folder: list writes the letter
 * descriptions as CSV, add stores an RTF file as a letter, and print merges one letter with
 * address records into a PDF. parse fills LetterOptions and checks required arguments, and
 * runLetterCommand passes them to a handler under runReportingErrors. add rewrites the file
 * through a QTextDocument and writeRtf before saving, and creates LETTER.DBF with its index when
 * it is absent.
 */
#include "cli/letter_commands.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <stdexcept>

#include "cli/gui_application.h"
#include "cli/print_sources.h"
#include "cli/subcommand_args.h"
#include "core/data_root.h"
#include "core/shortdate.h"
#include "core/system_tables.h"
#include "exchange/csv_writer.h"
#include "letters/letter_run.h"
#include "letters/letter_store.h"
#include "letters/rtf_reader.h"
#include "letters/rtf_writer.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

namespace vm::cli {
namespace {

// file is the RTF file for add and the address file for print. copies is checked while parsing, so
// a bad --copies fails before anything is opened.
struct LetterOptions {
    std::string subcommand;
    std::string sysdata;
    std::string description;
    std::string file;  // the RTF file to add, or the address file to print
    std::string letter;
    std::string filter;
    std::string order;
    std::string pdf;
    int copies = 1;
};

// Whole number from 1 to 999; "0" or "1000" throw.
int copiesOf(const std::string& text) {
    bool ok = false;
    const int copies = QString::fromStdString(text).toInt(&ok);
    if (!ok || copies < 1 || copies > 999) throw std::runtime_error("--copies takes 1 to 999");
    return copies;
}

// When adding, the first plain argument is the description and the second the file, because the
// description test comes first. Print takes one plain argument as the file. Further plain
// arguments fall through to walkOptions. For example, letters add Thanks note.rtf gives
// description Thanks and file note.rtf.
LetterOptions parse(const std::vector<std::string>& args) {
    LetterOptions o;
    o.subcommand = subcommandOf(args, {"list", "add", "print"});
    const bool adding = o.subcommand == "add";
    const bool printing = o.subcommand == "print";
    walkOptions(args, [&](const std::string& a, const OptionValue& value) {
        if (a == "--sysdata") {
            o.sysdata = value();
        } else if (printing && a == "--letter") {
            o.letter = value();
        } else if (printing && a == "--filter") {
            o.filter = value();
        } else if (printing && a == "--order") {
            o.order = value();
        } else if (printing && a == "--pdf") {
            o.pdf = value();
        } else if (printing && a == "--copies") {
            o.copies = copiesOf(value());
        } else if (adding && o.description.empty() && isPlainArgument(a)) {
            o.description = a;
        } else if ((adding || printing) && o.file.empty() && isPlainArgument(a)) {
            o.file = a;
        } else {
            return false;
        }
        return true;
    });
    // Required arguments are checked after all options are read, so their order on the command
    // line does not matter.
    if (adding && (o.description.empty() || o.file.empty())) {
        throw std::runtime_error("letters add needs a description and an RTF file");
    }
    if (printing) {
        if (o.file.empty()) throw std::runtime_error("letters print needs an address file");
        if (o.letter.empty()) throw std::runtime_error("letters print needs --letter DESCRIPTION");
        if (o.pdf.empty()) throw std::runtime_error("letters print needs --pdf OUT.pdf");
    }
    return o;
}

// LETTER.DBF of the folder for writing, made when it is not there yet.
xbase::Table openLetterTableForWriting(const QString& dir) {
    // An existing file, found ignoring case, is opened as it is. Otherwise the folder must exist,
    // and a new table is made with the system table's fields and one index tag built from its key
    // expression.
    const SystemTableInfo& info = systemTable(SystemTable::Letter);
    const QString path = findIgnoringCase(dir, info.fileName);
    if (QFileInfo::exists(path)) return xbase::Table::open(path.toStdString());
    if (!QFileInfo(dir).isDir()) throw std::runtime_error("no folder " + dir.toStdString());
    xbase::Table table = xbase::Table::create(path.toStdString(), info.fields);
    table.createIndex({{info.tag.toStdString(), info.keyOnOpen.toStdString()}});
    return table;
}

int listLetters(const LetterOptions& o, std::ostream& out) {
    xbase::Table table = openLayoutTable(sysdataDirOr(o.sysdata), "LETTER.DBF");
    table.setOrder(0);  // as the letter list shows them: in record order
    const LetterStore store(table);
    CsvWriter csv(out);
    csv.writeRow({"Description"});
    for (const LetterStore::Entry& entry : store.entries()) {
        csv.writeRow({entry.description.toStdString()});
    }
    return 0;
}

int addLetter(const LetterOptions& o, std::ostream& err) {
    // The RTF file is read whole first, so an unreadable file fails before the letter table is
    // opened or made.
    QFile file(QString::fromStdString(o.file));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + o.file);
    const QByteArray bytes = file.readAll();
    const auto app = guiApplicationIfNone();
    // As if opened in the letter editor and saved: what the letter shows is
    // what is stored, in the editor's own RTF.
    QTextDocument document;
    const RtfReadResult read =
        readRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())), document);
    // Input that is not RTF is not an error: a warning goes to err and the content is still
    // stored.
    if (!read.wasRtf) err << "velmontra-cli: " << o.file << " is not RTF; read as plain text\n";
    xbase::Table table = openLetterTableForWriting(sysdataDirOr(o.sysdata));
    LetterStore store(table);
    Letter letter;
    letter.description = QString::fromStdString(o.description);
    // The stored RTF is what writeRtf makes of the document, with the page settings read from the
    // input.
    letter.rtf = QByteArray::fromStdString(writeRtf(document, read.page));
    const StoreOutcome saved = store.save(std::nullopt, letter);
    // A failed save throws its message; on success the confirmation goes to err, leaving out
    // empty.
    if (!saved.ok) throw std::runtime_error(saved.message.toStdString());
    err << "letter \"" << o.description << "\" added\n";
    return 0;
}

int printLetters(const LetterOptions& o, std::ostream& err) {
    // The letter is looked up by description. Its stored RTF is read back into a QTextDocument,
    // and the document's page settings go into the request along with the current date and the
    // system's short date pattern.
    xbase::Table letters = openLayoutTable(sysdataDirOr(o.sysdata), "LETTER.DBF");
    LetterStore store(letters);
    const auto entry = store.find(QString::fromStdString(o.letter));
    if (!entry) throw std::runtime_error("no letter \"" + o.letter + "\"");
    const Letter letter = *store.letter(entry->recNo);
    xbase::Table records = openAddressRecords(o.file, o.filter, o.order);
    // Without a filter every record prints that is not flagged deleted.
    if (o.filter.empty() && records.fieldIndex("ISDEL")) records.setQuery("NOT ISDEL");
    const auto app = guiApplicationIfNone();
    QTextDocument document;
    LetterPdfRequest request;
    request.page =
        readRtf(std::string_view(letter.rtf.constData(), std::size_t(letter.rtf.size())), document)
            .page;
    request.letter = &document;
    request.options.copies = o.copies;
    request.options.dates = {QDate::currentDate(), systemShortDatePattern()};
    request.pdfPath = QString::fromStdString(o.pdf);
    request.progress = progressLines(err, 1000, "letters");
    // The records are rewound so the merge begins at the first one.
    records.first();
    const LetterPdfResult result = printLettersToPdf(request, records);
    if (!result.error.isEmpty()) throw std::runtime_error(result.error.toStdString());
    err << result.records << " letters on " << result.pages << " pages written to " << o.pdf
        << "\n";
    return 0;
}

}  // namespace

const char* const kLetterUsage =
    "  letters list [--sysdata DIR]\n"
    "                                the letters as CSV, in the order the letter\n"
    "                                list shows them\n"
    "  letters add DESCRIPTION FILE.rtf [--sysdata DIR]\n"
    "                                stores an RTF file as a letter, as if opened in\n"
    "                                the letter editor and saved\n"
    "  letters print FILE.DBF --letter DESCRIPTION --pdf OUT.pdf [--filter F.FLT]\n"
    "                [--order NAME] [--copies N] [--sysdata DIR]\n"
    "                                the letter merged with each record (those of the\n"
    "                                filter file, else every record not flagged\n"
    "                                deleted), each starting on a new page\n";

std::optional<int> runLetterCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    // Returns nullopt unless the first argument is letters; out is flushed after the handler
    // returns.
    if (args.empty() || args[0] != "letters") return std::nullopt;
    return runReportingErrors(err, [&] {
        const LetterOptions o = parse(args);
        const int status = o.subcommand == "list"  ? listLetters(o, out)
                           : o.subcommand == "add" ? addLetter(o, err)
                                                   : printLetters(o, err);
        out.flush();
        return status;
    });
}

}  // namespace vm::cli
