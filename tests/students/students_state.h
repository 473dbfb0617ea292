#pragma once

#include "core/working_state.h"
#include "settings/frmT_MessageShow.h"
#include "students/students.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

namespace testsupport {

// What the students' card needs of the working state: the data folder's sub-folders made, an
// operator with every right, and no student asked for at the start.
inline void StudentsCardStatePrepare(varto::WorkingState &s)
{
    s.setPreparedFolders();
    QDir().mkpath(s.StudentFoldersPath);
    QDir().mkpath(s.PicturesFolderPath);
    s.CurrentUserCode = QStringLiteral("*NOCODE*");
    s.CurrentUserID = 1;
    s.CurrentUserOperationsExcluded.clear();
    s.StartStudentID = 0;
    s.StartedFromView = false;
}

// Shows the main window given with a work area of 1200 x 800 and opens the students' window in it.
inline varto::StudentsForm *StudentsFormOpen(QMainWindow *main)
{
    auto *area = new QMdiArea(main);
    main->setCentralWidget(area);
    main->resize(1200, 800);
    main->show();
    varto::StudentsFormShow(area);
    return varto::StudentsFormInstance(false);
}

// Runs the action and gives the name of the popup menu it showed (closed at once), "" when none.
inline QString popupOf(const std::function<void()> &action)
{
    QString shown;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget *p = QApplication::activePopupWidget()) {
            shown = p->objectName();
            p->close();
        }
    });
    look.start();
    action();
    QApplication::processEvents();
    return shown;
}

// The texts of the tips shown now.
inline QStringList tipTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = dynamic_cast<varto::frmT_MessageShow *>(w); t && t->isVisible())
            texts.append(t->txt->toPlainText());
    return texts;
}

}  // namespace testsupport
