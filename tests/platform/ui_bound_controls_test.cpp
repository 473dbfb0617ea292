/*
 * Checks how widgets act as data-bound controls and as forms with numbered states and border
 * styles. The fixture joins a text box and a memo to one DataSource over a two-row table; moving
 * the source fills the controls, edits mark them as changed, and updateBoundRecord() writes the
 * marked ones back, which the test confirms by querying the database directly. The other two tests
 * need no database and work on plain Qt widgets.
 */
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_window.h"

#include "support/db_fixture.h"
#include "support/typing.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
using platform::db::DataSource;

namespace {

class BoundControls : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        p_ =
            makeDb(QStringLiteral("P001.MDB"),
                   {QStringLiteral("CREATE TABLE M (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(30), AGE INTEGER)"),
                    QStringLiteral("INSERT INTO M (NAME, AGE) VALUES ('Άννα', 12), ('Βασίλης', 14)")});
        // form_ is the parent of the source and both editors, so they are destroyed with it and
        // the fixture deletes none of them.
        ds_ = new DataSource(&form_);
        ds_->setDatabaseName(p_);
        ds_->setRecordSource(QStringLiteral("SELECT * FROM M ORDER BY ID"));
        // The source is refreshed before the controls are bound, and the ORDER BY makes Άννα, ID
        // 1, the first row, so the first checks can rely on it.
        ds_->refresh();
        name_ = new QLineEdit(&form_);
        name_->setObjectName(QStringLiteral("txtName"));
        age_ = new QPlainTextEdit(&form_);
        age_->setObjectName(QStringLiteral("txtAge"));
        bindControl(name_, ds_, QStringLiteral("NAME"));
        bindControl(age_, ds_, QStringLiteral("AGE"));
    }
    QString p_;
    QWidget form_;
    DataSource *ds_ = nullptr;
    QLineEdit *name_ = nullptr;
    QPlainTextEdit *age_ = nullptr;
};

TEST_F(BoundControls, ShowTheCurrentRowAndWriteOnlyWhatChanged)
{
    EXPECT_EQ(name_->text(), QStringLiteral("Άννα"));
    EXPECT_EQ(age_->toPlainText(), QStringLiteral("12"));
    EXPECT_EQ(controlDataField(name_), QStringLiteral("NAME"));
    EXPECT_EQ(controlDataSource(age_), ds_);
    EXPECT_FALSE(controlDataChanged(name_));  // showing a row is no change

    ds_->moveNext();
    EXPECT_EQ(name_->text(), QStringLiteral("Βασίλης"));
    EXPECT_FALSE(controlDataChanged(name_));

    testsupport::typeText(name_, QStringLiteral(" Κ."));
    age_->setPlainText(QStringLiteral("15"));  // code changes count as the operator's
    EXPECT_TRUE(controlDataChanged(name_));
    EXPECT_TRUE(controlDataChanged(age_));
    // With its mark cleared the memo is left out of the save: it shows 15 while the row keeps 14,
    // and only the name is written.
    setControlDataChanged(age_, false);
    updateBoundRecord(ds_);
    EXPECT_FALSE(controlDataChanged(name_));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT NAME || '/' || AGE FROM M WHERE ID = 2")), Variant("Βασίλης Κ./14"));

    // a text that does not suit its field refuses the save and keeps the change marked
    age_->setPlainText(QStringLiteral("δεκαπέντε"));
    EXPECT_EQ(testsupport::errorOf([&] { updateBoundRecord(ds_); }), db::err::ConversionError);
    EXPECT_TRUE(controlDataChanged(age_));
    age_->setPlainText(QStringLiteral("15"));
    updateBoundRecord(ds_);
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT AGE FROM M WHERE ID = 2")), Variant(15));

    auto *button = new QPushButton(&form_);
    EXPECT_NO_THROW(bindControl(button, ds_, QStringLiteral("NAME")));  // a caption is a text
    // A plain QWidget has no text to bind. It is a child of form_, so the refused widget is still
    // deleted.
    EXPECT_EQ(testsupport::errorOf([&] { bindControl(new QWidget(&form_), ds_, QStringLiteral("NAME")); }),
              kErrorNoSuchProperty);
}

TEST(ControlMaxLength, TextBoxesTakeItAndZeroMeansNoLimit)
{
    QLineEdit line;
    setControlMaxLength(&line, 5);
    testsupport::typeText(&line, QStringLiteral("Αθήνα 1"));
    EXPECT_EQ(line.text(), QStringLiteral("Αθήνα"));
    EXPECT_EQ(controlMaxLength(&line), 5);
    // QLineEdit itself would take 0 as room for no characters, so zero has to be translated both
    // when set and when read.
    setControlMaxLength(&line, 0);
    EXPECT_EQ(controlMaxLength(&line), 0);

    // QPlainTextEdit has no length limit of its own. The limit cuts the text already there, 14
    // characters to 6, and also text set later by code.
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("Πολλές γραμμές"));
    setControlMaxLength(&memo, 6);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Πολλές"));
    memo.setPlainText(QStringLiteral("Θεσσαλονίκη"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Θεσσαλ"));

    QLabel label;
    EXPECT_EQ(testsupport::errorOf([&] { setControlMaxLength(&label, 5); }), kErrorNoSuchProperty);
}

TEST(FormWindows, StateBorderStyleAndMdiChildren)
{
    QDialog dialog;
    dialog.resize(200, 100);
    EXPECT_EQ(formWindowState(&dialog), kWindowNormal);
    EXPECT_EQ(formBorderStyle(&dialog), 2);
    setFormBorderStyle(&dialog, 3);
    EXPECT_EQ(formBorderStyle(&dialog), 3);
    // Equal minimum and maximum sizes are what makes the window fixed; going back to style 2 must
    // part them again.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    setFormBorderStyle(&dialog, 2);
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    EXPECT_EQ(formBorderStyle(&frameless), 0);

    dialog.show();
    // Qt holds minimised and maximised as flags that can be set together, so each step reads back
    // the one state expected.
    setFormWindowState(&dialog, kWindowMaximized);
    EXPECT_EQ(formWindowState(&dialog), kWindowMaximized);
    setFormWindowState(&dialog, kWindowMinimized);
    EXPECT_EQ(formWindowState(&dialog), kWindowMinimized);
    setFormWindowState(&dialog, kWindowNormal);
    EXPECT_EQ(formWindowState(&dialog), kWindowNormal);

    QMdiArea area;
    auto *child = new QWidget;
    area.addSubWindow(child);
    EXPECT_TRUE(isMdiChild(child));
    EXPECT_FALSE(isMdiChild(&dialog));
    QWidget early;
    early.setProperty("MDIChild", true);  // not yet placed in its area
    EXPECT_TRUE(isMdiChild(&early));
}

}  // namespace
