#include "design/description_grid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace vm {

QTableWidget* makeDescriptionGrid(const char* objectName, QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(objectName));
    grid->setColumnCount(1);
    grid->setHorizontalHeaderLabels({QStringLiteral("Description")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

}  // namespace vm
