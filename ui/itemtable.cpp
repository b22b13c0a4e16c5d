/*
 * Builds the tables and side buttons that the list windows share, and fills single cells.
 * Everything made here belongs to the parent passed in, which deletes it. A window creates its
 * table empty, then sets the row count and calls SetCell for each cell whenever its data changes.
 */
#include "ui/itemtable.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

QTableWidget* AddItemTable(QWidget* parent, const char* name, const QString& accessibleName,
                           const QStringList& headers, int nameColumn, QRect place) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessibleName);
    table->setGeometry(place);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click chooses and a double click rolls, so only F2 (or the window's buttons) edits.
    table->setEditTriggers(QAbstractItemView::EditKeyPressed);
    table->setTabKeyNavigation(false);  // Tab goes on to the buttons, as in every window
    table->setWordWrap(false);
    QHeaderView* header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections above, which would otherwise set this column back to
    // its content's width.
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// An existing item is reused, so a tooltip set on it survives a refresh. Writing to an item in the
// table can raise itemChanged; a caller that listens to it blocks the table's signals first.
void SetCell(QTableWidget* table, int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable) {
        flags |= Qt::ItemIsEditable;
    }
    item->setFlags(flags);
}

QPushButton* AddSideButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}
