/*
 * Runs the list-filling, length-limiting and empty-box helpers against a database, because their
 * results depend on column types, nulls and refused saves. The fixture builds a small SCHOOLS
 * table anew for each test and holds one form and one data source. Controls are bound to that
 * source before the record is opened, so they show and save the same row.
 */
#include "lib/form_helpers.h"

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"

#include "support/db_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace varto;
namespace ui = platform::ui;
namespace db = platform::db;

namespace {

class BoundForm : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids follow the insertion order, 1 to 3, so tests can pick rows by number. Row 2,
        // with '*' as its name and a null city, serves the filter and null cases.
        p_ = makeDb(QStringLiteral("P001.MDB"),
                    {QStringLiteral("CREATE TABLE SCHOOLS (SCHOOL_ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(40), "
                                    "CITY TEXT(25), OPENED DATETIME, PUPILS INTEGER, NOTES LONGTEXT)"),
                     QStringLiteral("INSERT INTO SCHOOLS (NAME, CITY, OPENED, PUPILS) VALUES "
                                    "('Ωδείο Αθηνών', 'Αθήνα', '1990-09-01', 120), ('*', NULL, NULL, 0), "
                                    "('Παράρτημα', 'Πειραιάς', NULL, 40)")});
    }

    QLineEdit *bound(const char *name, const char *field)
    {
        auto *e = new QLineEdit(&form_);
        e->setObjectName(QString::fromLatin1(name));
        ui::bindControl(e, &ds_, QString::fromLatin1(field));
        return e;
    }
    void openSchools()
    {
        ds_.setDatabaseName(p_);
        ds_.setRecordSource(QStringLiteral("SELECT * FROM SCHOOLS WHERE SCHOOL_ID = 1"));
        ds_.refresh();
    }

    QString p_;
    QWidget form_;
    db::DataSource ds_;
};

TEST_F(BoundForm, ListFillFromSqlShowsTheQueryAndKeepsTheDataField)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("παλιό"));
    // Given in lower case, the data field is still matched and comes back in upper case. Its
    // column becomes the item data and stays out of the text: the first item reads Παράρτημα with
    // 3 behind it.
    QString dataField = QStringLiteral("school_id");
    EXPECT_EQ(
        ListFillFromSql(p_, QStringLiteral("SELECT NAME,SCHOOL_ID FROM SCHOOLS WHERE trim(NAME) <> '*' ORDER BY NAME"),
                        &combo, QStringLiteral("-"), dataField),
        2);
    EXPECT_EQ(dataField, QStringLiteral("SCHOOL_ID"));
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Παράρτημα"));
    EXPECT_EQ(combo.itemData(0).toInt(), 3);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Ωδείο Αθηνών"));

    QListWidget list;
    QString none;
    // With no data field named, the three columns are joined into the text. A null keeps its
    // separator, hence the trailing comma and blank in row 2.
    EXPECT_EQ(ListFillFromSql(p_, QStringLiteral("SELECT SCHOOL_ID, NAME, CITY FROM SCHOOLS ORDER BY SCHOOL_ID"), &list,
                              QStringLiteral(", "), none),
              3);
    EXPECT_EQ(ui::listItemText(&list, 1), QStringLiteral("2, *, "));  // Null shows as nothing

    EXPECT_EQ(ListFillFromSql(p_, QStringLiteral("SELECT NAME FROM SCHOOLS WHERE 0"), &list, QStringLiteral(" "), none),
              0);
    EXPECT_EQ(list.count(), 0);
    // A failing query must raise an error, or it would look like a list without rows.
    EXPECT_NE(testsupport::errorOf([&] {
                  ListFillFromSql(p_, QStringLiteral("SELECT NAME FROM NOSUCHTABLE"), &list, QStringLiteral(" "), none);
              }),
              0);
}

TEST_F(BoundForm, MaxLengthsComeFromTheFieldsAndDatesFromTheDateLength)
{
    QLineEdit *name = bound("txtName", "NAME");
    QLineEdit *city = bound("txtCity", "CITY");
    QLineEdit *opened = bound("txtOpened", "OPENED");
    QLineEdit *notes = bound("txtNotes", "NOTES");
    auto *free = new QLineEdit(&form_);
    free->setObjectName(QStringLiteral("txtSearch"));
    free->setMaxLength(3);
    openSchools();

    FormMaxLengthFromFields(&form_, &ds_, 10);
    EXPECT_EQ(ui::controlMaxLength(name), 40);
    EXPECT_EQ(ui::controlMaxLength(city), 25);
    EXPECT_EQ(ui::controlMaxLength(opened), 10);
    EXPECT_EQ(ui::controlMaxLength(notes), 0);  // a long text has no limit
    EXPECT_EQ(free->maxLength(), 3);  // an unbound control is left alone

    FormMaxLengthFromFields(&form_, &ds_, 8);
    EXPECT_EQ(ui::controlMaxLength(opened), 8);  // the date field's own size
    EXPECT_EQ(ui::controlMaxLength(name), 40);

    // A label can be bound but has no maximum length, and the helper raises an error for it
    // instead of skipping it. It is added last because its presence makes the call fail.
    auto *caption = new QLabel(&form_);
    caption->setObjectName(QStringLiteral("lblName"));
    ui::bindControl(caption, &ds_, QStringLiteral("NAME"));
    EXPECT_EQ(testsupport::errorOf([&] { FormMaxLengthFromFields(&form_, &ds_, 10); }), ui::kErrorNoSuchProperty);
}

TEST_F(BoundForm, EmptyBoxesMarkedUnchangedLeaveTheirFieldsOnSave)
{
    QLineEdit *name = bound("txtName", "NAME");
    QLineEdit *pupils = bound("txtPupils", "PUPILS");
    QLineEdit *city = bound("txtCity", "CITY");
    auto *combo = new QComboBox(&form_);
    combo->setObjectName(QStringLiteral("cboCity"));
    combo->setProperty("controlType", QStringLiteral("DBCombo"));
    combo->setEditable(true);
    // The combo and txtCity share the CITY field. Once the emptied combo no longer counts as
    // changed, only the text typed in txtCity is saved there.
    ui::bindControl(combo, &ds_, QStringLiteral("CITY"));
    openSchools();
    ASSERT_EQ(pupils->text(), QStringLiteral("120"));

    name->clear();
    pupils->clear();
    city->setText(QStringLiteral("Νέα Σμύρνη"));
    combo->setEditText(QString());
    // an empty number cannot be saved as it is
    EXPECT_EQ(testsupport::errorOf([&] { ui::updateBoundRecord(&ds_); }), db::err::ConversionError);

    FormResetEmptyDataChanged(&form_, QStringLiteral("DBCombo, TextBox"));
    EXPECT_FALSE(ui::controlDataChanged(name));
    EXPECT_FALSE(ui::controlDataChanged(combo));
    EXPECT_TRUE(ui::controlDataChanged(city));
    ds_.revert();  // what the refused save left in the buffer
    // The same edits are made again because the revert discards the first attempt.
    name->clear();
    pupils->clear();
    city->setText(QStringLiteral("Νέα Σμύρνη"));
    FormResetEmptyDataChanged(&form_, QStringLiteral("DBCombo, TextBox"));
    ui::updateBoundRecord(&ds_);
    // Joining with || gives null if one part is null, so this single comparison also proves that
    // NAME and PUPILS kept their values although their boxes were empty.
    EXPECT_EQ(
        scalar(p_, QStringLiteral("SELECT NAME || '/' || PUPILS || '/' || CITY FROM SCHOOLS WHERE SCHOOL_ID = 1")),
        platform::Variant("Ωδείο Αθηνών/120/Νέα Σμύρνη"));
}

}  // namespace
