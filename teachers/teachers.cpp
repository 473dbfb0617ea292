/*
 * Keeps at most one teachers' window and one groups window, handing out the open one or making it
 * on request.
 */
#include "teachers/teachers.h"

#include "teachers/frmGR_Main.h"
#include "teachers/frmK_Main.h"

#include <QPointer>

namespace varto {

namespace {

QPointer<frmK_Main> &instance()
{
    // QPointer turns null when its window is destroyed, so the next call with create set builds a
    // new one instead of returning a dangling pointer.
    static QPointer<frmK_Main> form;
    return form;
}

QPointer<frmGR_Main> &groupsInstance()
{
    static QPointer<frmGR_Main> form;
    return form;
}

}  // namespace

frmK_Main *TeachersMainInstance(bool create)
{
    if (!instance() && create)
        instance() = new frmK_Main;
    return instance();
}

QWidget *TeachersMainCreate(QWidget *)
{
    return TeachersMainInstance(true);
}

frmGR_Main *GroupsMainInstance(bool create)
{
    if (!groupsInstance() && create)
        groupsInstance() = new frmGR_Main;
    return groupsInstance();
}

QWidget *GroupsMainCreate(QWidget *)
{
    return GroupsMainInstance(true);
}

}  // namespace varto
