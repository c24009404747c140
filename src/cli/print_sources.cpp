/*
 * Opens what the printing commands read and turns each failure into a std::runtime_error carrying
 * the message to show. The tables come back open, so a caller such as the reports command can
 * still change their query or order before printing.
 */
#include "cli/print_sources.h"

#include <QFileInfo>
#include <filesystem>
#include <stdexcept>

#include "cli/address_commands.h"
#include "core/data_root.h"
#include "records/sort_orders.h"

namespace vm::cli {

QString sysdataDirOr(const std::string& given) {
    if (!given.empty()) return QString::fromStdString(given);
    std::error_code ec;
    // Without a given folder, the search for the data root starts from the folder of the running
    // executable, found through the Linux /proc/self/exe link.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return DataRoot::locate(QString::fromStdString(self.parent_path().string())).sysdataDir();
}

xbase::Table openLayoutTable(const QString& dir, const char* name) {
    const QString path = findIgnoringCase(dir, QLatin1String(name));
    if (!QFileInfo::exists(path)) {
        throw std::runtime_error("no " + std::string(name) + " in " + dir.toStdString());
    }
    xbase::Table table = xbase::Table::open(path.toStdString(), xbase::OpenMode::ReadOnly);
    // The DESCRIPT order is set only when an index is open; otherwise the table stays in record
    // order.
    if (table.indexState() == xbase::IndexState::Open) table.setOrder("DESCRIPT");
    return table;
}

xbase::Table openAddressRecords(const std::string& path, const std::string& filterFile,
                                const std::string& orderName) {
    xbase::Table table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
    table.setShowDeleted(false);
    if (!filterFile.empty()) {
        std::string query;
        const AddressOutcome built = filterFileQuery(filterFile, query);
        if (!built.ok) throw std::runtime_error(built.message);
        table.setQuery(query);
    }
    if (!orderName.empty()) {
        const SortOrder* order = findSortOrder(QString::fromStdString(orderName));
        if (!order) throw std::runtime_error("no sort order " + orderName);
        // A result below 1 is taken as the tag being absent, so a sort order the file cannot index
        // is refused instead of printing unsorted.
        if (table.setOrder(order->tag.toStdString()) < 1) {
            throw std::runtime_error("the table has no index tag " + order->tag.toStdString());
        }
    }
    return table;
}

std::function<void(int done)> progressLines(std::ostream& err, int every, const char* things) {
    // The lambda holds err by reference, so the stream must outlive the returned function. With
    // every = 10000, done 20000 prints "20000 records" and done 20001 prints nothing.
    return [&err, every, things](int done) {
        if (done % every == 0) err << done << ' ' << things << '\n';
    };
}

}  // namespace vm::cli
