#include "exchange/windows/dbf_import_choice.h"

#include "xbase/table.h"

namespace vm {

DbfImportChoice::DbfImportChoice(const xbase::Table& destination, QString shortDatePattern)
    : destination_(destination),
      shortDatePattern_(std::move(shortDatePattern)),
      fields_(importFields(destination)) {}

void DbfImportChoice::forget() {
    path_.clear();
    types_.clear();
    browse_.clear();
    matches_ = {};
}

bool DbfImportChoice::choose(QString path) {
    forget();
    why_.clear();
    try {
        // The table is held only while it is read here: the run opens it
        // again, and the file stays free for the user in between.
        DbfImportSource source(path.toStdString(), destination_, shortDatePattern_);
        if (source.recordCount() == 0) {
            why_ = QStringLiteral("There are no records in ") + path;
            return false;
        }
        for (const xbase::Field& f : source.layout().fields()) types_.push_back(f.type);
        matches_ = proposeDbfMatches(source.layout(), fields_);
        SourceRow row;
        QString reason;
        for (bool more = true; more && int(browse_.size()) < kBrowseRows;) {
            switch (source.next(row, reason)) {
                case ImportSource::Step::Row:
                    browse_.push_back(row.values);
                    break;
                case ImportSource::Step::Skip:
                    break;
                case ImportSource::Step::End:
                case ImportSource::Step::Failed:
                    more = false;
                    break;
            }
        }
    } catch (const std::exception&) {
        // Not a table we can read, or the address file itself.
        forget();
        why_ = QStringLiteral("Unable to open the file ") + path;
        return false;
    }
    path_ = path;
    return true;
}

std::unique_ptr<ImportSource> DbfImportChoice::openSource() const {
    return std::make_unique<DbfImportSource>(path_.toStdString(), destination_, shortDatePattern_);
}

}  // namespace vm
