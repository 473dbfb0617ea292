/*
 * Gives the forms one set of calls for text, length limits, colours and list items over different
 * Qt widget classes. A call that depends on the class tries qobject_cast on the classes it knows
 * and lets the first match do the work; where the property is missing, noSuchProperty raises the
 * error. Values that Qt has no place for, such as an array index or the limit of a multi-line box,
 * are kept as dynamic properties of the widget, so they live exactly as long as it does.
 */
#include "platform/ui/controls.h"

#include "platform/base/error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace platform::ui {

namespace {

// The third argument names the control and the property, as in "List1.MaxLength"; for a null
// control only ".MaxLength" is left. Since this never returns, the callers with a result need no
// return statement after it.
[[noreturn]] void noSuchProperty(const QWidget *control, const char *what)
{
    throw platform::Error(kErrorNoSuchProperty, QStringLiteral("Object doesn't support this property or method"),
                          (control ? control->objectName() : QString()) + QLatin1Char('.') + QLatin1String(what));
}

}  // namespace

QList<QWidget *> formControls(const QWidget *form)
{
    QList<QWidget *> out;
    if (!form)
        return out;
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            out << w;
    }
    return out;
}

QWidget *formFrame(QWidget *form)
{
    if (!form)
        return nullptr;
    // Walks up from the form itself. An MDI child meets its sub-window before the main window,
    // which is why the walk looks for the sub-window at each step instead of asking for window()
    // at once.
    for (QWidget *p = form; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub;
        if (p->isWindow())
            return p;
    }
    return form->window();
}

QString controlTypeName(const QWidget *c)
{
    if (!c)
        return QString();
    // A stated kind wins over the widget class; an empty one counts as not stated.
    const QVariant stated = c->property("controlType");
    if (stated.isValid() && !stated.toString().isEmpty())
        return stated.toString();
    // QTextBrowser derives from QTextEdit, so it has to be tested first; after the next test it
    // would be reported as a "TextBox".
    if (qobject_cast<const QTextBrowser *>(c))
        return QStringLiteral("RichTextBox");
    if (qobject_cast<const QLineEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c) ||
        qobject_cast<const QTextEdit *>(c))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QComboBox *>(c))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QListWidget *>(c))
        return QStringLiteral("ListBox");
    if (qobject_cast<const QLabel *>(c))
        return QStringLiteral("Label");
    if (qobject_cast<const QCheckBox *>(c))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton *>(c))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QPushButton *>(c))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QGroupBox *>(c))
        return QStringLiteral("Frame");
    if (qobject_cast<const QDateTimeEdit *>(c))
        return QStringLiteral("DTPicker");
    // Any other widget answers with its Qt class name, for example "QTreeWidget".
    return QString::fromLatin1(c->metaObject()->className());
}

bool hasText(const QWidget *c)
{
    // These are the same classes that controlText and setControlText handle. The three lists must
    // stay alike, or hasText would promise a text whose reading raises the error. A null control
    // gives false.
    return qobject_cast<const QLineEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c) ||
           qobject_cast<const QTextEdit *>(c) || qobject_cast<const QComboBox *>(c) ||
           qobject_cast<const QLabel *>(c) || qobject_cast<const QAbstractButton *>(c);
}

QString controlText(const QWidget *c)
{
    // qobject_cast gives null for a null pointer, so a null control falls through all the tests
    // and raises the error as well.
    if (auto *e = qobject_cast<const QLineEdit *>(c))
        return e->text();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(c))
        return e->toPlainText();
    if (auto *e = qobject_cast<const QTextEdit *>(c))
        return e->toPlainText();
    if (auto *e = qobject_cast<const QComboBox *>(c))
        return e->currentText();
    if (auto *e = qobject_cast<const QLabel *>(c))
        return e->text();
    if (auto *e = qobject_cast<const QAbstractButton *>(c))
        return e->text();
    noSuchProperty(c, "Text");
}

void setControlText(QWidget *c, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        e->setText(text);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(c))
        e->setPlainText(text);
    else if (auto *e = qobject_cast<QTextEdit *>(c))
        e->setPlainText(text);
    else if (auto *e = qobject_cast<QComboBox *>(c)) {
        // A combo box that is not editable can show only its own items. findText looks for an
        // exact match and gives -1 when there is none; index -1 clears the selection, so
        // controlText then returns an empty text and not the one passed in.
        if (e->isEditable())
            e->setEditText(text);
        else
            e->setCurrentIndex(e->findText(text));
    } else if (auto *e = qobject_cast<QLabel *>(c))
        e->setText(text);
    else if (auto *e = qobject_cast<QAbstractButton *>(c))
        e->setText(text);
    else
        noSuchProperty(c, "Text");
}

// A combo box has a line edit only while it is editable; a fixed one is passed over without an
// error, like a label.
void selectAllText(QWidget *c)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        e->selectAll();
    else if (auto *e = qobject_cast<QPlainTextEdit *>(c))
        e->selectAll();
    else if (auto *e = qobject_cast<QTextEdit *>(c))
        e->selectAll();
    else if (auto *e = qobject_cast<QComboBox *>(c); e && e->lineEdit())
        e->lineEdit()->selectAll();
}

namespace {

// QLineEdit's own limit when none is set.
constexpr int kNoLimit = 32767;

// A multi-line text box has no limit of its own in Qt: the limit is kept in a property and the
// text cut back to it whenever it grows beyond it (typing, pasting or code).
void limitPlainText(QPlainTextEdit *e)
{
    // One connection per box is enough, even when the limit changes later, because the lambda
    // reads "MaxLength" afresh each time.
    if (e->property("maxLengthHooked").toBool())
        return;
    e->setProperty("maxLengthHooked", true);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
        const int limit = e->property("MaxLength").toInt();
        const QString text = e->toPlainText();
        // This also ends the recursion: setPlainText below emits textChanged again, and the inner
        // call finds the text already within the limit.
        if (limit <= 0 || text.size() <= limit)
            return;
        QTextCursor cursor = e->textCursor();
        // setPlainText moves the cursor to the start, so its place is saved first and restored
        // afterwards, but not beyond the new end. With limit 5, an X typed into "abcde" after the
        // c gives "abcXde" with the cursor at 4: the text becomes "abcXd" and the cursor stays at
        // 4. Typed at the end, the cursor at 6 goes back to 5.
        const int position = std::min(cursor.position(), limit);
        e->setPlainText(text.left(limit));
        cursor = e->textCursor();
        cursor.setPosition(position);
        e->setTextCursor(cursor);
    });
}

}  // namespace

void setControlMaxLength(QWidget *c, int length)
{
    const int limit = length > 0 ? length : 0;
    QLineEdit *line = qobject_cast<QLineEdit *>(c);
    // A combo box that is not editable has no line edit; line is then null and the call ends in
    // the error below.
    if (auto *b = qobject_cast<QComboBox *>(c))
        line = b->lineEdit();
    if (line) {
        // In Qt a maximum of 0 would let nothing be typed, so "no limit" is written as QLineEdit's
        // default. controlMaxLength turns that value back into 0, which means that an explicit
        // limit of 32767 also reads as 0.
        line->setMaxLength(limit > 0 ? limit : kNoLimit);
        return;
    }
    if (auto *e = qobject_cast<QPlainTextEdit *>(c)) {
        e->setProperty("MaxLength", limit);
        limitPlainText(e);
        // The hook acts only on later changes, so a text that is already too long is cut here.
        if (limit > 0 && e->toPlainText().size() > limit)
            e->setPlainText(e->toPlainText().left(limit));
        return;
    }
    noSuchProperty(c, "MaxLength");
}

int controlMaxLength(const QWidget *c)
{
    const QLineEdit *line = qobject_cast<const QLineEdit *>(c);
    if (auto *b = qobject_cast<const QComboBox *>(c))
        line = b->lineEdit();
    if (line)
        return line->maxLength() == kNoLimit ? 0 : line->maxLength();
    // A box that was never given a limit has no such property; the invalid variant converts to 0,
    // which is "no limit".
    if (qobject_cast<const QPlainTextEdit *>(c))
        return c->property("MaxLength").toInt();
    noSuchProperty(c, "MaxLength");
}

void setControlColors(QWidget *c, const QColor &back, const QColor &fore)
{
    if (!c)
        return;
    // Starts from the widget's present palette so that its other colours stay. setColor without a
    // colour group sets the active, inactive and disabled groups alike.
    QPalette p = c->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, fore);
    c->setPalette(p);
}

QColor windowBackgroundColor()
{
    // Read from the application's palette, not from a widget, so colours given to a control by
    // setControlColors do not change the answer.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Text);
}

void setControlIndex(QWidget *c, int index)
{
    c->setProperty("Index", index);
}

int controlIndex(const QWidget *c)
{
    // An unset property gives -1, which keeps it apart from index 0, a real place in an array.
    const QVariant v = c ? c->property("Index") : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

bool isList(const QWidget *c)
{
    return qobject_cast<const QListWidget *>(c) || qobject_cast<const QComboBox *>(c);
}

int listCount(const QWidget *c)
{
    if (auto *l = qobject_cast<const QListWidget *>(c))
        return l->count();
    if (auto *b = qobject_cast<const QComboBox *>(c))
        return b->count();
    noSuchProperty(c, "ListCount");
}

void listClear(QWidget *c)
{
    if (auto *l = qobject_cast<QListWidget *>(c))
        l->clear();
    else if (auto *b = qobject_cast<QComboBox *>(c))
        b->clear();
    else
        noSuchProperty(c, "Clear");
}

int listAddItem(QWidget *c, const QString &text, const QVariant &itemData)
{
    if (auto *l = qobject_cast<QListWidget *>(c)) {
        auto *item = new QListWidgetItem(text);
        // Without data the role stays unset, and listItemData returns an invalid variant for the
        // item.
        if (itemData.isValid())
            item->setData(kItemDataRole, itemData);
        // The list takes ownership of the item and deletes it when it is cleared or destroyed.
        l->addItem(item);
        return l->count() - 1;
    }
    if (auto *b = qobject_cast<QComboBox *>(c)) {
        // QComboBox stores this argument under Qt::UserRole, which is kItemDataRole, so
        // listItemData reads both kinds of list in the same way.
        b->addItem(text, itemData);
        return b->count() - 1;
    }
    noSuchProperty(c, "AddItem");
}

QString listItemText(const QWidget *c, int index)
{
    // An index outside the list, such as -1 for "nothing selected", gives an empty text and no
    // error; the combo box below behaves alike.
    if (auto *l = qobject_cast<const QListWidget *>(c))
        return l->item(index) ? l->item(index)->text() : QString();
    if (auto *b = qobject_cast<const QComboBox *>(c))
        return b->itemText(index);
    noSuchProperty(c, "List");
}

QVariant listItemData(const QWidget *c, int index)
{
    if (auto *l = qobject_cast<const QListWidget *>(c))
        return l->item(index) ? l->item(index)->data(kItemDataRole) : QVariant();
    if (auto *b = qobject_cast<const QComboBox *>(c))
        return b->itemData(index, kItemDataRole);
    noSuchProperty(c, "ItemData");
}

}  // namespace platform::ui
