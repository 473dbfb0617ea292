/*
 * Keeps the program's pointer number and shows it through Qt's override cursor. Whatever the
 * number of changes, this code holds at most one entry on Qt's cursor stack: the first pointer
 * other than the default pushes it, later ones change it in place, and the default removes it.
 * PointerScope nests on this by saving and restoring the number alone.
 */
#include "platform/ui/pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {

int g_pointer = kPointerDefault;
bool g_pushed = false;  // whether we hold one override cursor on Qt's stack

// Numbers without a case of their own, such as 1 or 4, show the arrow.
Qt::CursorShape shapeOf(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

int screenPointer()
{
    return g_pointer;
}

void setScreenPointer(int pointer)
{
    // The number is stored even when no cursor can be shown, so that screenPointer() and
    // PointerScope still give back what was set.
    g_pointer = pointer;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;  // a program without windows has no pointer to show
    if (pointer == kPointerDefault) {
        if (g_pushed)
            QGuiApplication::restoreOverrideCursor();
        g_pushed = false;
        return;
    }
    // From 0 to 11 pushes, from 11 to 13 replaces, and back to 0 needs just one restore.
    if (g_pushed) {
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(pointer)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
        g_pushed = true;
    }
}

}  // namespace platform::ui
