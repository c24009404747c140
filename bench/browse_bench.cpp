// Sort, search and browse benchmark: on a generated address file with its
// 26 tags, times switching the sort order and going to the last record,
// prefix searches, and the browse grid: opening it on the current record,
// jumping to its end and paging back up. Prints how many rows the grid had
// to find and how many records it read, to show that it reads lazily.
#include <sys/resource.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "address_table.h"
#include "bench_clock.h"
#include "core/address_schema.h"
#include "core/calculated_fields.h"
#include "records/browse_form.h"
#include "records/browse_model.h"
#include "records/sort_orders.h"
#include "xbase/table.h"

namespace fs = std::filesystem;
using vm::bench::Clock;
using vm::bench::peakMemoryMiB;
using vm::bench::secondsSince;

namespace {

void run(std::uint32_t count, const fs::path& dir) {
    const fs::path dbf = dir / ("browse" + std::to_string(count) + ".dbf");
    {
        xbase::Table table = xbase::Table::create(dbf, vm::bench::addressFields());
        vm::bench::appendAddresses(table, count);
    }
    {
        xbase::Table table = xbase::Table::open(dbf);
        const auto start = Clock::now();
        table.createIndex(vm::addressTags());
        std::printf("%u records: 26 tags built in %.3f s\n", count, secondsSince(start));
    }

    auto open = Clock::now();
    xbase::Table table = xbase::Table::open(dbf);
    table.setShowDeleted(false);
    table.setQuery("!ISDEL");
    table.setOrder("LNAME");
    table.first();
    std::printf("  open, Last Name order, first record: %.4f s\n", secondsSince(open));
    {
        // What the main window's filter status costs the first time.
        const auto start = Clock::now();
        const std::uint32_t matches = table.queryCount();
        std::printf("  count the default filter's matches (%u): %.4f s\n", matches,
                    secondsSince(start));
        table.setQuery("!ISDEL");  // forgets the count, as a fresh open would
    }

    for (const char* name : {"Zip", "City", "E-mail", "Date", "Last Name"}) {
        const auto start = Clock::now();
        vm::selectOrderTag(table, vm::findSortOrder(QString::fromLatin1(name))->tag);
        table.last();
        std::printf("  order %-9s + last record: %.4f s\n", name, secondsSince(start));
    }

    {
        // Every record through the order, as a report or label run does.
        const auto start = Clock::now();
        std::uint32_t walked = 0;
        for (table.first(); !table.eof(); table.next()) ++walked;
        std::printf("  walk the whole Last Name order (%u records): %.4f s\n", walked,
                    secondsSince(start));
    }

    const char* prefixes[] = {"SMI", "JOHNS", "WIL", "Q", "MAR"};
    const auto searches = Clock::now();
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        for (const char* p : prefixes) found += vm::searchOrder(table, QString::fromLatin1(p));
    }
    std::printf("  1,000 prefix searches (%d found): %.4f s\n", found, secondsSince(searches));

    vm::CalculatedFields calculated(QStringLiteral("ID1"), QStringLiteral("mm/dd/yyyy"));
    {
        // In the program the main window is on the screen already: the
        // first table view of the process (styles, fonts) is not timed.
        QTableView warmUp;
        warmUp.show();
        QApplication::processEvents();
    }
    table.first();
    auto atFirst = Clock::now();
    {
        vm::TAddressBrowseForm form(table, calculated, vm::initialFieldOrder(), {});
        form.show();
        QApplication::processEvents();
        std::printf("  browse opened on the first record: %.4f s, %zu rows found\n",
                    secondsSince(atFirst), form.model().rowsFound());
    }

    // The grid opens on a record in the middle of the order.
    table.first();
    vm::searchOrder(table, QStringLiteral("M"));
    auto start = Clock::now();
    vm::TAddressBrowseForm form(table, calculated, vm::initialFieldOrder(), {});
    form.show();
    QApplication::processEvents();
    std::printf("  browse opened (%d rows, at row %d): %.4f s, %zu rows found, %zu records read\n",
                form.model().rowCount(), form.grid()->currentIndex().row(), secondsSince(start),
                form.model().rowsFound(), form.model().recordsRead());
    // Its row was estimated; the count settles it while the grid is shown.
    while (!form.model().rowsSettled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("  its exact row (%d) counted in the background after %.4f s\n",
                form.grid()->currentIndex().row(), secondsSince(start));

    start = Clock::now();
    form.lastRow();
    QApplication::processEvents();
    std::printf("  browse to the last row: %.4f s, %zu rows found, %zu records read\n",
                secondsSince(start), form.model().rowsFound(), form.model().recordsRead());

    start = Clock::now();
    QScrollBar* bar = form.grid()->verticalScrollBar();
    for (int page = 0; page < 100; ++page) {
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QApplication::processEvents();
    }
    std::printf("  100 pages up from the end: %.4f s, %zu rows found, %zu records read\n",
                secondsSince(start), form.model().rowsFound(), form.model().recordsRead());

    start = Clock::now();
    form.firstRow();
    QApplication::processEvents();
    std::printf("  browse to the first row: %.4f s, %zu rows found\n", secondsSince(start),
                form.model().rowsFound());
    std::printf("  peak memory: %ld MiB\n", peakMemoryMiB());
    form.close();
    table.close();
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
        fs::remove(dir / ("browse" + std::to_string(count) + ext));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path dir = fs::temp_directory_path() / "velmontra-bench";
    fs::create_directories(dir);
    try {
        bool any = false;
        for (int i = 1; i < argc; ++i) {
            run(static_cast<std::uint32_t>(std::stoul(argv[i])), dir);
            any = true;
        }
        if (!any) run(1000000, dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
