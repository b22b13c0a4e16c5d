#pragma once

// The lists of the windows "Proben" and "Kampfrunde": a table of rows that F2 edits cell by
// cell, one row chosen at a time, its rows one line high and the name taking the room left.

#include <QRect>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QWidget;

[[nodiscard]] QTableWidget* AddItemTable(QWidget* parent, const char* name,
                                         const QString& accessibleName, const QStringList& headers,
                                         int nameColumn, QRect place);

// Sets a cell's text, making the cell if needed; only an editable cell takes F2.
void SetCell(QTableWidget* table, int row, int column, const QString& text, bool editable);

// A button of the column at the windows' right edge; Enter never presses it by itself.
[[nodiscard]] QPushButton* AddSideButton(QWidget* parent, const char* name, const QString& caption,
                                         QRect place);
