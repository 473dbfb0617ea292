#pragma once
// Typing into a cell of a grid through its floating editor (named "DBGrid1_Editor"), as the
// operator does: the text typed over the old one, then Enter.

#include "support/typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace testsupport {

// False when no editor opened on the cell.
inline bool typeIntoCell(QTableView *grid, const QModelIndex &cell, const QString &text)
{
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grid->findChildren<QLineEdit *>(QStringLiteral("DBGrid1_Editor")))
        if (e->isVisible())
            editor = e;
    if (!editor)
        return false;
    editor->selectAll();
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

}  // namespace testsupport
