#pragma once
// What the forms' helpers need to know of a control whatever widget stands for it: its kind under
// the names the system's code tests ("TextBox", "ListBox", ...), its text, its list items with
// their item data, its place in a control array.
//
// A control is a named widget of a form: its objectName is the control's name. The members of a
// control array share the array's name and carry their index in the property "Index".

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace platform::ui {

// The run time's error for a control that lacks the property or method used.
inline constexpr int kErrorNoSuchProperty = 438;

// The controls of a form: every named descendant widget, in creation order. Qt's own inner
// widgets (viewports, scroll bars, the edit of a combo box) have no name or a "qt_" name and are
// not controls.
QList<QWidget *> formControls(const QWidget *form);

// The window that frames a form: the MDI sub-window around an MDI child, else the form's window.
QWidget *formFrame(QWidget *form);

// The kind of a control as the system names it. A widget may state its kind in the property
// "controlType" (a bound combo box says "DBCombo"); otherwise it follows from the widget class.
QString controlTypeName(const QWidget *control);

// The text of a text box, combo box, label or button. A widget without one raises error 438.
bool hasText(const QWidget *control);
QString controlText(const QWidget *control);
void setControlText(QWidget *control, const QString &text);
// Selects the whole text of an editable control; other controls are left alone.
void selectAllText(QWidget *control);
// The most characters a text box (or the edit of an editable combo box) takes; 0 means no limit.
// A control without a typed text raises error 438.
void setControlMaxLength(QWidget *control, int length);
int controlMaxLength(const QWidget *control);

// Back and fore colours of an editable control, and the colours of the operator's scheme.
void setControlColors(QWidget *control, const QColor &back, const QColor &fore);
QColor windowBackgroundColor();
QColor windowTextColor();

// Control arrays.
void setControlIndex(QWidget *control, int index);
int controlIndex(const QWidget *control);  // -1 when the control is not a member of an array

// Items of a list box (QListWidget) or combo box. The item data is the whole number that the
// system keeps beside an item's text.
inline constexpr int kItemDataRole = Qt::UserRole;
bool isList(const QWidget *control);
int listCount(const QWidget *list);
void listClear(QWidget *list);
// Adds an item and returns its index.
int listAddItem(QWidget *list, const QString &text, const QVariant &itemData = QVariant());
QString listItemText(const QWidget *list, int index);
QVariant listItemData(const QWidget *list, int index);

}  // namespace platform::ui
