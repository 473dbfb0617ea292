#pragma once
// The registry book window: the book's kind (main or supplementary), semester, periods, order and
// print date, and the print command, which checks the right and the books printed already, builds
// the book's lines (books/book_lines.h) and hands them to the printing.

#include "books/book_lines.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace varto {

class frmR_Book1 : public QDialog {
public:
    explicit frmR_Book1(QWidget *parent = nullptr);
    ~frmR_Book1() override;

    // Frames: 0 enrolled, 1 promoted, 2 semester, 3 order, 4 kind of book.
    QList<QGroupBox *> Frame1;
    // 0 semester A, 1 semester B; 2 alphabetical, 3 by class, 4 by enrolment date; 5 main book,
    // 6 supplementary book.
    QList<QRadioButton *> Option1;
    QList<QCheckBox *> Check1;  // 0: all schools (shown, never edited)
    QLabel *lblParentTableID;  // the archived main book that a supplementary book completes; "-1"
    // 0, 1 enrolled from, to; 2, 3 promoted from, to; 4 the date printed in the book.
    QList<QDateEdit *> DTPicker1;
    QList<QLabel *> Label1;  // 0-3 the period captions; 4 the progress line
    QLabel *Label4;  // the print date's caption
    QProgressBar *PBar1;
    QLabel *Label3;  // opens the line-height setting
    QLabel *imgHistory;
    QLabel *Label2;
    QPushButton *cmdPrint;
    QPushButton *cmdEnd;

    // The book being made.
    bool BookIsSupplementary = false;
    QString BookSemester = QStringLiteral("A");
    int BookSemesterNo = 1;
    QString BookSchoolYear;
    qint32 BookSchoolID = 0;

    void Form_Load();
    void PeriodDefaultsSet();
    void BookFormEnable(bool enable);
    void Option1_Click(int index);
    void cmdPrint_Click();
    void cmdEnd_Click();
    void imgHistory_Click();
    void Label3_Click();

    bool PromotedInPeriod(qint32 ethsiaId, const QDate &from, const QDate &to) const;
    // The placement date, or nothing (the -1 of old).
    std::optional<QDate> PlacementDateGet(qint32 ethsiaId) const;
    QDate BookEnrolmentDateGet(const QDate &enrolmentDate) const;

    // The builds with the window's choices; the name of the filled work table, or "" (after
    // message 147 when an enrolment without a class stopped the book).
    QString MainBookLinesBuild();
    QString SupplementaryBookLinesBuild();
    // The choices of the window as the builders take them.
    BookBuildInput BookBuildInputGet();
    // Shows the progress of a build or a numbering: the bar at the position, the line's text.
    void BookProgressShow(int position, int count, const QString &text);

    // The printed book's template: the line height (the message when the setting is out of
    // bounds), and the header of the book's school or the institution. The header gives false
    // after message 1060 when the school's or the institution's row is missing.
    void CR_YPPOBookFormat();
    bool Cr_YPPOBookHeader();
    // True when a semester-B book's student had another teacher of the lesson in the latest
    // semester-A book of the school year that holds the student's line; false for a semester-A book.
    bool TeacherChangedSinceASemester(double agm, qint32 lessonId, const QString &teacher);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString linesBuilt(const BookBuildResult &r);
    bool loaded_ = false;
    bool lastBuildStopped_ = false;
};

}  // namespace varto
