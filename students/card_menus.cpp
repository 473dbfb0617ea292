/*
 * Turns one snapshot of the card's current rows into menu captions, enabled flags and visible
 * flags, and builds the charge tip from ready texts. CardMenusFor first reduces the row fields to
 * a few flags, then fills the three maps of a fresh CardMenuStates from them. Both public
 * functions depend on their argument alone, so the caller must read the input again whenever a
 * current row changes.
 */
#include "students/card_menus.h"

#include "platform/base/greek_format.h"

namespace varto {

namespace {

// Null and empty are ruled out before toBool runs, so a blank field counts as false.
bool isTrue(const Variant &v)
{
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

CardMenuStates CardMenusFor(const CardMenuInput &in)
{
    CardMenuStates s;
    const QString aneggr = in.lessonRow ? textOf(in.aneggr) : QString();
    // Both flags hold for a blank mark. "+" leaves Book_Off on and Renewal off, "-" does the
    // reverse, and a blank mark enables both.
    const bool notEnded = in.lessonRow && aneggr != QLatin1String("-");
    const bool notEnrolled = in.lessonRow && aneggr != QLatin1String("+");
    const bool genActive = in.generalRow && isTrue(in.generalActive);
    const bool genInDebt = in.generalRow && isTrue(in.generalInDebt);

    if (in.generalRow) {
        const QString mark = isTrue(in.generalEdited) ? QStringLiteral(" § ") : QStringLiteral(" ° ");
        // The debt suffix brings its own leading space after the closing mark, so an edited lesson
        // X with a charge reads " § X §  (με χρέωση)".
        s.captions[QStringLiteral("mnu_YPMAU_LessonName")] =
            mark + textOf(in.generalName).trimmed() + mark + (genInDebt ? QStringLiteral(" (με χρέωση)") : QString());
        s.captions[QStringLiteral("mnu_Std_YpMau_Active")] =
            genActive ? QStringLiteral("Απενεργοποίηση") : QStringLiteral("Ενεργοποίηση");
    } else {
        s.captions[QStringLiteral("mnu_YPMAU_LessonName")] = QStringLiteral("« Άκυρο »");
        s.captions[QStringLiteral("mnu_Std_YpMau_Active")] = QString();
    }
    s.captions[QStringLiteral("mnuLessonName")] = in.lessonRow
                                                      ? QStringLiteral("••• ") + textOf(in.lessonName).trimmed() +
                                                            QStringLiteral(" •••")
                                                      : QStringLiteral("« Χωρίς μάθημα »");
    // The dots are added whatever the length: a name of 20 characters is cut to 15, and a short
    // one such as Α1 reads "• Α1...".
    s.captions[QStringLiteral("mnuGroupName")] =
        in.groupRow ? QStringLiteral("• ") + textOf(in.groupName).left(15) + QStringLiteral("...")
                    : QStringLiteral("« Άκυρο »");

    const auto enable = [&s](std::initializer_list<const char *> names, bool on) {
        for (const char *n : names)
            s.enabled[QString::fromLatin1(n)] = on;
    };
    // A null, empty or non-numeric id converts to 0 and so leaves the item disabled.
    enable({"mnuCancelExam"}, in.lessonRow && textOf(in.lastIstId).toDouble() > 0);
    enable({"mnuAitEggr"}, in.student && ((genInDebt && genActive) || in.enrolledRows));
    enable({"mnuAitEgrOneLesson", "Book_Off"}, notEnded);
    enable({"mnuAitEggrOneYpLesson"}, genActive && genInDebt);
    enable({"mnuStudReportFromY", "mnu_Std_YpMau_Active", "mnu_Std_YpMau_exams", "mnuAddYpMauDebt", "mnuYmAbcense",
            "mnuYmPresence"},
           in.generalRow);
    enable({"EditLesson", "StudentExams", "StudentHistory", "mnuPapers", "DestroyLesson", "mnuAbsence", "mnuPresence"},
           in.lessonRow);
    enable({"Renewal"}, notEnrolled);
    enable({"EditStudent", "DestroyStudent", "mnuPresents", "mnuGroups", "mnuStudentCardPrint"}, in.student);
    // The row test is needed here: without a row genInDebt is false, and its negation alone would
    // enable the item.
    enable({"mnu_Std_YpMau_Destroy"}, in.generalRow && !genInDebt);
    enable({"mnuStudPayment", "mnuStudDebtTotals", "mnuStudDebtEdit", "mnuDebtPrints"}, in.charges);
    enable({"mnuGroupDelete"}, in.groupRow);
    // Stricter than notEnded: a blank mark enables Book_Off but not this item.
    enable({"mnuCardLessonPrint"}, in.lessonRow && aneggr == QLatin1String("+"));
    enable({"cmdHmAdd"}, in.lessonRow || in.generalRow);
    enable({"mnuAutoAPY"}, in.student && in.autoReceipts);

    s.visible[QStringLiteral("mnuDebtExpress")] = in.lessonRow && in.expressScenario;
    s.visible[QStringLiteral("mnuDebtExpressYpMath")] = in.generalRow && in.expressScenario;
    return s;
}

QString ChargeTipText(const ChargeTipInput &in)
{
    const QString br = QStringLiteral("\r\n");
    QString t = in.reason + br + br;
    if (in.presencesShown)
        t += QStringLiteral("Παρουσίες που δημιούργησαν την χρέωση:") + br + in.presences + br + br;
    // Without a readable charge date there is no presence period to tell.
    if (in.chargeDate) {
        // nextDate is read only inside this branch, so it may stay unset when chargeDate is empty.
        t += QStringLiteral("παρουσίες από: ") + platform::formatDate(*in.chargeDate) + QStringLiteral(" μέχρι: ") +
             platform::formatDate(in.nextDate);
        t += br + br + in.presenceList;
    }
    t += br + QStringLiteral("Αποδείξεις:") + br + in.receipts;
    return t;
}

}  // namespace varto
