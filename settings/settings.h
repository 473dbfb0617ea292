#pragma once
// What the rest of the program may use of the settings area: the message windows that the wait box
// and the message tips open.

#include "settings/frmT_Message.h"
#include "settings/frmT_MessageShow.h"
#include "settings/frmT_Various.h"

// The institution and counters window (the main window's counters command).
#include "settings/frmT_Counters1.h"

// The student sets window (the main window's sets command) and its add-on programs.
#include "settings/frmSET_Gen.h"

class QDialog;
class QWidget;

namespace varto {
QWidget *SetsWindowCreate(QWidget *parent);

// The lessons window of the current school (the main window's lessons command, and the students'
// windows when the school has no lesson yet): a modal dialog for the caller to exec().
QDialog *LessonsFormCreate(QWidget *parent);

// The document text template editor (the main window's document form command): a modal dialog
// for the caller to exec().
QDialog *TemplateEditorCreate(QWidget *parent);
}

// The memo editor of one text field (MemoEditShow).
#include "settings/frmT_MemoEdit.h"

// The partners window (the main window's partners command): one instance, shown without blocking.
#include "settings/frmCO_MAIN.h"
namespace varto {
QWidget *PartnersFormCreate(QWidget *parent);
}

namespace varto {
// The operator's SMS folder (the main window's SMS command): a modal dialog for the caller to exec().
QDialog *SmsFolderFormCreate(QWidget *parent);
// The maker's web messages, loaded hidden at the main window's first activation; it shows itself
// when it has a page to show and deletes itself when it closes or has nothing to show.
QWidget *WebMessagesFormCreate(QWidget *parent);
}
