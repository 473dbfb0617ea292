/*
 * Runs the window where the operator chooses a registry book's kind, semester and dates, and
 * carries the book from the check of earlier ones through the build of its lines to printing.
 * Form_Load settles the school; after that a change of option refills the school year, semester
 * and dates that the print command uses. The command builds into a work table, hands its name to a
 * print procedure set from outside, and drops the table at the end. For a supplementary book it
 * first opens the history window, which answers through PickListResult in the shared working state
 * and through this window's public controls.
 */
#include "books/frmR_Book1.h"

#include "books/book_archive.h"
#include "books/book_periods.h"
#include "books/book_print.h"
#include "books/books.h"
#include "books/frmR_Book1Hist.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/phrase_counts.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "platform/base/variant.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/main_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;
using platform::ui::Buttons;
using platform::ui::connectHandler;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

// Set by the constructor, cleared by the destructor of the same window. If a second window is
// made, it takes this place, and destroying the first one leaves it there.
frmR_Book1 *instance = nullptr;
BookPrintProcedure printProcedure;

// Left in PickListResult to open the history window in supplementary mode. That window compares it
// with its own constant of the same text, so the two must change together.
const QString kSupplementaryChoice = QStringLiteral("Supplementary");

// Makes a label act as a button, since QLabel has no clicked signal. The handler runs when the
// left button is released inside the control, so dragging off it cancels the click. The handler
// name is kept as a bare pointer and must outlive the control, as a string literal does.
void clickable(QWidget *control, QWidget *form, const char *handler, std::function<void()> fn)
{
    control->setCursor(Qt::PointingHandCursor);
    platform::ui::onMouseUp(control, [control, form, handler, fn](int button, int, QPointF pos) {
        if (button == 1 && control->rect().contains(pos.toPoint()))
            platform::ui::runHandler(form, QString::fromLatin1(handler), fn);
    });
}

// Rows of a stored SQL text of the registry-book database.
int registryBookCount(const BoundSql &q)
{
    Database books = OpenDB(State().RegistryBookDBPath, false, false);
    platform::db::Recordset rs = books.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (rs.eof())
        return 0;
    // Counted after a move to the last row, since in DAO-style recordsets the count may cover just
    // the rows reached so far.
    rs.moveLast();
    return rs.recordCount();
}

}  // namespace

QWidget *frmR_Book1Create(QWidget *parent)
{
    return new frmR_Book1(parent);
}

frmR_Book1 *BookFormInstance()
{
    return instance;
}

void BookPrintProcedureSet(BookPrintProcedure procedure)
{
    printProcedure = std::move(procedure);
}

frmR_Book1::frmR_Book1(QWidget *parent) : QDialog(parent)
{
    platform::ui::FormBuilder b(this, "frmR_Book1", QStringLiteral("Σύνταξη μαθητολογίου Υπ.Πο."), 8400, 6300);
    // Filled with nulls to full size first, because the controls are assigned by index and out of
    // order: Frame1[4] is made before Frame1[0], and a QList can't be written beyond its end.
    Frame1 = {nullptr, nullptr, nullptr, nullptr, nullptr};
    Option1 = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Label1 = {nullptr, nullptr, nullptr, nullptr, nullptr};

    Frame1[4] = b.add<QGroupBox>("Frame1", 4, QStringLiteral("Τύπος Μαθητολογίου"), {120, 120, 3900, 1300});
    Option1[5] = b.add<QRadioButton>("Option1", 5, QStringLiteral("Κύριο"), {150, 300, 3600, 285}, Frame1[4]);
    Option1[6] = b.add<QRadioButton>("Option1", 6, QStringLiteral("Συμπληρωματικό/Διορθωτικό"), {150, 600, 3600, 285}, Frame1[4]);
    Check1 = {b.add<QCheckBox>("Check1", 0, QStringLiteral("Όλες οι σχολές"), {150, 900, 3600, 285}, Frame1[4])};
    lblParentTableID = b.add<QLabel>("lblParentTableID", QStringLiteral("-1"), {4200, 120, 900, 285});
    lblParentTableID->hide();

    Frame1[2] = b.add<QGroupBox>("Frame1", 2, QStringLiteral("Εξάμηνο"), {4200, 120, 4080, 1300});
    Option1[0] = b.add<QRadioButton>("Option1", 0, QStringLiteral("Α' εξαμήνου"), {150, 300, 3600, 285}, Frame1[2]);
    Option1[1] = b.add<QRadioButton>("Option1", 1, QStringLiteral("Β' εξαμήνου"), {150, 600, 3600, 285}, Frame1[2]);

    Frame1[0] = b.add<QGroupBox>("Frame1", 0, QStringLiteral("Γράφτηκαν:"), {120, 1500, 3900, 1200});
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral("από:"), {150, 330, 1300, 285}, Frame1[0]);
    // DTPicker1 grows by appending, so the order of creation gives the indexes 0 to 4; a picker
    // added in between would shift the later ones.
    DTPicker1 = {b.add<QDateEdit>("DTPicker1", 0, QString(), {1500, 300, 2200, 315}, Frame1[0])};
    Label1[1] = b.add<QLabel>("Label1", 1, QStringLiteral("μέχρι και :"), {150, 750, 1300, 285}, Frame1[0]);
    DTPicker1 << b.add<QDateEdit>("DTPicker1", 1, QString(), {1500, 720, 2200, 315}, Frame1[0]);

    Frame1[1] = b.add<QGroupBox>("Frame1", 1, QStringLiteral("Η προήχθησαν:"), {4200, 1500, 4080, 1200});
    Label1[2] = b.add<QLabel>("Label1", 2, QStringLiteral("από:"), {150, 330, 1300, 285}, Frame1[1]);
    DTPicker1 << b.add<QDateEdit>("DTPicker1", 2, QString(), {1500, 300, 2200, 315}, Frame1[1]);
    Label1[3] = b.add<QLabel>("Label1", 3, QStringLiteral("μέχρι και :"), {150, 750, 1300, 285}, Frame1[1]);
    DTPicker1 << b.add<QDateEdit>("DTPicker1", 3, QString(), {1500, 720, 2200, 315}, Frame1[1]);

    Frame1[3] = b.add<QGroupBox>("Frame1", 3, QStringLiteral("Ταξινόμηση:"), {120, 2800, 3900, 1300});
    Option1[2] = b.add<QRadioButton>("Option1", 2, QStringLiteral("Αλφαβητική"), {150, 300, 3600, 285}, Frame1[3]);
    Option1[3] = b.add<QRadioButton>("Option1", 3, QStringLiteral("κατά Τάξη"), {150, 600, 3600, 285}, Frame1[3]);
    Option1[4] = b.add<QRadioButton>("Option1", 4, QStringLiteral("με ημερομηνία Εγγραφής"), {150, 900, 3600, 285}, Frame1[3]);

    Label4 = b.add<QLabel>("Label4", QStringLiteral("ημερομηνία εκτύπωσης στο μαθητολόγιο"), {4200, 2850, 4080, 285});
    DTPicker1 << b.add<QDateEdit>("DTPicker1", 4, QString(), {4200, 3200, 2200, 315});
    for (QDateEdit *d : DTPicker1) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }

    imgHistory = b.add<QLabel>("imgHistory", QStringLiteral("▤"), {4200, 3650, 500, 450});
    imgHistory->setToolTip(QStringLiteral("Ιστορικό εκτυπώσεων"));
    Label2 = b.add<QLabel>("Label2", QStringLiteral("Δημιουργημένα"), {4800, 3750, 2000, 285});

    Label1[4] = b.add<QLabel>("Label1", 4, QString(), {120, 4250, 8160, 285});
    Label1[4]->setStyleSheet(QStringLiteral("color: red;"));
    PBar1 = b.add<QProgressBar>("PBar1", QString(), {120, 4600, 8160, 300});
    PBar1->setTextVisible(false);
    PBar1->setValue(0);
    Label3 = b.add<QLabel>("Label3", QStringLiteral("Πατήστε εδώ αν θέλετε να αλλάξετε το ύψος των γραμμών στο μαθητολόγιο"),
                           {120, 5050, 8160, 285});
    Label3->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));

    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {5100, 5650, 1500, 450});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {6780, 5650, 1500, 450});
    b.enterEsc(cmdPrint, cmdEnd);

    // Checked before the handlers are connected, so no Option1_Click runs yet; Form_Load fills the
    // dates.
    Option1[0]->setChecked(true);
    Option1[2]->setChecked(true);
    Option1[5]->setChecked(true);

    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    for (int i = 0; i < Option1.size(); ++i) {
        // A click, and an option selected by code (the history selects the semester), both count.
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
        // Only the button going on counts, as a change from A to B also toggles A off. loaded_
        // holds the handler back until Form_Load has set the school. A mouse click that changes
        // the choice arrives through both connections, so Option1_Click must stand being run
        // twice.
        connectHandler(Option1[i], &QRadioButton::toggled, this, "Option1_Click", [this, i](bool on) {
            if (on && loaded_)
                Option1_Click(i);
        });
    }
    clickable(imgHistory, this, "imgHistory_Click", [this] { imgHistory_Click(); });
    clickable(Label2, this, "imgHistory_Click", [this] { imgHistory_Click(); });
    clickable(Label3, this, "Label3_Click", [this] { Label3_Click(); });

    instance = this;
}

frmR_Book1::~frmR_Book1()
{
    if (instance == this)
        instance = nullptr;
}

void frmR_Book1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
        loaded_ = true;
    }
    MousePointerSet(platform::ui::kPointerDefault);
}

// The school must be settled before PeriodDefaultsSet, which passes it on. The box just mirrors
// the setting, so a ticked box and BookSchoolID 0 go together.
void frmR_Book1::Form_Load()
{
    Check1[0]->setEnabled(false);
    const bool allSchools = SettingGet(QStringLiteral("BookIncludeAllSchools")).toBool();
    Check1[0]->setChecked(allSchools);
    Check1[0]->setVisible(allSchools);
    BookSchoolID = allSchools ? 0 : State().CurrentSchoolID;
    PeriodDefaultsSet();
    BookFormEnable(true);
}

// Sets the book's year, semester and five dates together from the semester button and the school.
// Dates the operator typed before are overwritten.
void frmR_Book1::PeriodDefaultsSet()
{
    const BookPeriodDefaults d = BookPeriodDefaultsGet(Option1[0]->isChecked(), BookSchoolID);
    BookSchoolYear = d.schoolYear;
    BookSemester = d.semester;
    BookSemesterNo = d.semesterNo;
    DTPicker1[0]->setDate(d.enrolledFrom);
    DTPicker1[1]->setDate(d.enrolledTo);
    DTPicker1[2]->setDate(d.promotedFrom);
    DTPicker1[3]->setDate(d.promotedTo);
    DTPicker1[4]->setDate(d.printDate);
}

// Disabling leaves the controls' visibility alone; enabling also decides which of them apply. A
// supplementary book hides the semester and both periods, because its semester comes from the main
// book picked in the history. A main book shows the promotion period for semester B alone, and the
// history once the registry-book database exists.
void frmR_Book1::BookFormEnable(bool enable)
{
    setEnabled(enable);
    if (!enable)
        return;
    if (Option1[6]->isChecked()) {
        for (QWidget *w : {static_cast<QWidget *>(imgHistory), static_cast<QWidget *>(Label2),
                           static_cast<QWidget *>(Frame1[2]), static_cast<QWidget *>(Frame1[1]),
                           static_cast<QWidget *>(Frame1[0])})
            w->hide();
        return;
    }
    imgHistory->setVisible(QFileInfo(State().RegistryBookDBPath).isFile());
    // isHidden tells what setVisible just asked for; isVisible would also depend on the parent
    // being on screen.
    Label2->setVisible(!imgHistory->isHidden());
    Frame1[2]->show();
    Frame1[0]->show();
    Frame1[1]->setVisible(Option1[1]->isChecked());
}

void frmR_Book1::Option1_Click(int)
{
    BookFormEnable(true);
    PeriodDefaultsSet();
}

void frmR_Book1::cmdEnd_Click()
{
    close();
}

void frmR_Book1::imgHistory_Click()
{
    frmR_Book1HistShow(*this);
}

void frmR_Book1::Label3_Click()
{
    // The line height is a setting of every branch: the settings' right first.
    if (!OperationAllowed(24, true))
        return;
    const QString name = QStringLiteral("frmT_Various");
    const WindowMaker maker = MainWindowMaker(name);
    if (!maker) {
        messageBox(GetMessage(kMsgWindowNotBuilt, {Variant(name)}), Buttons::Ok, Icon::Information);
        return;
    }
    // Owned here, so deletion on close is turned off; otherwise the window would be deleted on
    // closing and again by this pointer.
    std::unique_ptr<QWidget> w(maker(this));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto *dt = w->findChild<platform::db::DataSource *>(QStringLiteral("dt_System"))) {
        dt->setDatabaseName(State().CommonDBPath);
        dt->setRecordSource(QStringLiteral("SELECT * FROM SYSTEM_ZQ WHERE LINE_NAME='YppoBookStudentsLineHeight'"));
        dt->refresh();
    }
    if (auto *functions = w->findChild<QComboBox *>(QStringLiteral("cmbFunctions")))
        functions->setCurrentIndex(2);
    if (auto *dialog = qobject_cast<QDialog *>(w.get())) {
        dialog->exec();
        return;
    }
    // A plain widget has no exec(). As a child it would be drawn inside this form, hence the
    // Window flag; the loop holds the command until it is hidden, because returning destroys it.
    w->setWindowModality(Qt::ApplicationModal);
    w->setWindowFlag(Qt::Window);
    w->show();
    while (w->isVisible())
        platform::os::waitMs(20);
}

// The varto:: prefix picks the free function; without it the member would call itself without end.
// The same holds for PlacementDateGet.
bool frmR_Book1::PromotedInPeriod(qint32 ethsiaId, const QDate &from, const QDate &to) const
{
    return varto::PromotedInPeriod(ethsiaId, from, to);
}

std::optional<QDate> frmR_Book1::PlacementDateGet(qint32 ethsiaId) const
{
    return varto::PlacementDateGet(ethsiaId);
}

QDate frmR_Book1::BookEnrolmentDateGet(const QDate &enrolmentDate) const
{
    return varto::BookEnrolmentDateGet(enrolmentDate, Option1[0]->isChecked());
}

BookBuildInput frmR_Book1::BookBuildInputGet()
{
    const WorkingState &s = State();
    BookBuildInput in;
    in.semesterA = Option1[0]->isChecked();
    in.allSchools = Check1[0]->isChecked();
    in.currentSchoolId = s.CurrentSchoolID;
    in.currentBranchId = s.CurrentBranchID;
    in.enrolledFrom = DTPicker1[0]->date();
    in.enrolledTo = DTPicker1[1]->date();
    in.promotedFrom = DTPicker1[2]->date();
    in.promotedTo = DTPicker1[3]->date();
    // For a supplementary book, the comma-separated enrolments that the history window left there,
    // such as "12,15".
    in.chosenEnrolments = s.PickListResult.toString();
    in.schoolYear = BookSchoolYear;
    in.progress = [this](int position, int count, const QString &text) { BookProgressShow(position, count, text); };
    return in;
}

// The maximum goes first, since QProgressBar ignores a value outside its range. processEvents
// repaints the bar during a long build but also delivers clicks, so the window must be disabled
// meanwhile, as cmdPrint_Click does.
void frmR_Book1::BookProgressShow(int position, int count, const QString &text)
{
    if (PBar1->maximum() != count) {
        PBar1->setMaximum(count);
        PBar1->show();
    }
    PBar1->setValue(position);
    Label1[4]->setText(text);
    QCoreApplication::processEvents();
}

void frmR_Book1::CR_YPPOBookFormat()
{
    BookReportLineHeightSet(BookReport());
}

bool frmR_Book1::Cr_YPPOBookHeader()
{
    const QString missing = BookReportHeaderSet(BookReport(), BookSchoolID);
    if (missing.isEmpty())
        return true;
    messageBox(GetMessage(kMsgBookRowMissing, {Variant(missing)}), Buttons::Ok, Icon::Exclamation);
    return false;
}

bool frmR_Book1::TeacherChangedSinceASemester(double agm, qint32 lessonId, const QString &teacher)
{
    if (BookSemesterNo == 1)
        return false;
    return SemesterATeachers(BookSchoolYear, State().CurrentBranchID, BookSchoolID).changed(agm, lessonId, teacher);
}

// Remembers a stopped build, because an empty table name has two meanings for cmdPrint_Click:
// stopped, with the message already shown here, or no lines found, which gets message 47 there.
QString frmR_Book1::linesBuilt(const BookBuildResult &r)
{
    lastBuildStopped_ = r.stopped;
    if (r.stopped)
        messageBox(GetMessage(147, {Variant(r.stopLesson), Variant(r.stopProgress)}), Buttons::Ok, Icon::Critical);
    return r.table;
}

QString frmR_Book1::MainBookLinesBuild()
{
    platform::ui::PointerScope hourglass;
    return linesBuilt(varto::MainBookLinesBuild(BookBuildInputGet()));
}

QString frmR_Book1::SupplementaryBookLinesBuild()
{
    platform::ui::PointerScope hourglass;
    return linesBuilt(varto::SupplementaryBookLinesBuild(BookBuildInputGet()));
}

void frmR_Book1::cmdPrint_Click()
{
    if (!OperationAllowed(99, true))
        return;
    WorkingState &s = State();
    BookIsSupplementary = Option1[6]->isChecked();
    const bool booksExist = QFileInfo(s.RegistryBookDBPath).isFile();
    if (BookIsSupplementary) {
        // The file is tested first, as the count opens that database. Without a row from SQL 162
        // for the year, branch and school, message 256 ends the command.
        if (!booksExist ||
            registryBookCount(GetSQL(162, {BookSchoolYear, qint64(s.CurrentBranchID), qint64(BookSchoolID)})) < 1) {
            messageBox(GetMessage(256), Buttons::Ok, Icon::Exclamation);
            return;
        }
        s.PickListResult = Variant(kSupplementaryChoice);
        frmR_Book1HistShow(*this);
        // The history's cmdCreate_Click replaces the marker with the ticked enrolments, so a
        // marker still here means the operator left without creating. It is cleared, or the
        // history opened next from its icon would start in supplementary mode.
        if (s.PickListResult.toString() == kSupplementaryChoice) {
            s.PickListResult = Variant(QString());
            return;
        }
    } else if (booksExist && registryBookCount(GetSQL(165, {BookSchoolYear, BookSemester, qint64(s.CurrentBranchID),
                                                            qint64(BookSchoolID)})) > 0) {
        // One row from SQL 165 for the same year, semester, branch and school is enough to stop a
        // main book. Without a registry-book database the check is passed over.
        messageBox(GetMessage(258, {Variant(BookSemester), Variant(BookSchoolYear), Variant(SchoolNameGet(BookSchoolID))}),
                   Buttons::Ok, Icon::Exclamation);
        return;
    }

    // The work table goes when the command ends, printed or not; the window comes back too.
    QString table;
    BookFormEnable(false);
    // The guard holds table by reference, so it sees the name assigned later, and table is
    // declared first so that it outlives the guard. The catch is needed because an exception
    // leaving a destructor ends the program.
    struct End {
        frmR_Book1 *form;
        QString &table;
        ~End()
        {
            try {
                BookWorkTableDrop(table);
            } catch (...) {
                // a table left behind is dropped with the work database's next clean-up
            }
            form->BookFormEnable(true);
        }
    } end{this, table};

    table = BookIsSupplementary ? SupplementaryBookLinesBuild() : MainBookLinesBuild();
    if (table.isEmpty()) {
        if (!lastBuildStopped_)
            messageBox(GetMessage(47), Buttons::Ok, Icon::Information);
        return;
    }
    if (!printProcedure || !printProcedure(*this, table))
        return;
    // Reached after a successful print alone. A supplementary book leaves these settings as they
    // were; the period's end is the enrolled-to date, not the promoted-to one.
    if (!BookIsSupplementary) {
        SettingPut(QStringLiteral("LastBookPrintEndPeriodDate"), Variant(DTPicker1[1]->date().toString(QStringLiteral("dd/MM/yyyy"))));
        SettingPut(QStringLiteral("LastBookPrintDate"), Variant(platform::os::today().toString(QStringLiteral("dd/MM/yyyy"))));
        SettingPut(QStringLiteral("LastPrintedSemester"), Variant(Option1[0]->isChecked() ? QStringLiteral("Α") : QStringLiteral("Β")));
    }
}

}  // namespace varto
