#pragma once
// Which address records a print run (labels, envelopes) visits, and the
// table given back exactly as it was whatever happens to the run.

#include <QString>
#include <cstdint>
#include <string>

namespace xbase {
class Table;
}

namespace vm {

enum class RecordChoice { All, Filter, OnlyThis };

// The address table as the main window lent it to a print window.
struct PrintTableContext {
    xbase::Table* table = nullptr;
    bool mainFiltered = false;        // the main window has a filter set
    std::string mainQuery;            // the table's query then
    std::uint32_t currentRecord = 0;  // its current record then; 0 for none

    // Taken from the table as it stands.
    static PrintTableContext of(xbase::Table* table, bool mainFiltered);
    bool hasRecords() const;
};

struct RecordRequest {
    RecordChoice choice = RecordChoice::Filter;
    bool startFromCurrent = false;
};

// The query a choice runs with: every record not flagged deleted, the main
// window's query, or the current record alone.
std::string recordChoiceQuery(const xbase::Table& table, RecordChoice choice,
                              const PrintTableContext& context);

QString startOutOfRangeMessage();

// For the life of a run: remembers the table's record, query, order and
// switches, and puts them back when it ends, also after an error.
class PrintRecordScope {
public:
    explicit PrintRecordScope(xbase::Table& table);
    ~PrintRecordScope();
    PrintRecordScope(const PrintRecordScope&) = delete;
    PrintRecordScope& operator=(const PrintRecordScope&) = delete;

    // Sets the query for the request and puts the table on the record the
    // run starts with; a start record outside the chosen records is told
    // and the run starts with the first. Throws the engine's errors.
    void select(const RecordRequest& request, const PrintTableContext& context);

private:
    xbase::Table& table_;
    bool hadRecord_;
    std::uint32_t recNo_;
    std::string query_;
    int order_;
    bool showDeleted_;
    bool exact_;
};

}  // namespace vm
