// Teachers' pay into the work tables: report (a) by lessons, groups and absences (KM1) and report
// (b) from collected charges (KM2), on a data folder of the school year 2025-2026 and the period
// 1 to 30 September 2025 unless a case says otherwise.
#include "teachers/teacher_pay_fixture.h"

using namespace teacherpaytest;
using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

// ---------------------------------------------------------------------------------------------
// Per hour, per student and with the enrolment's own rate

TEST_F(TeacherPayTest, PerHourEnrolmentPaysTheHoursOfItsTimetableInThePeriod)
{
    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    const qint32 l = lesson(t, QStringLiteral("Πιάνο"), {.hour = 10});
    // Way 2 is pay per hour, so the amount comes wholly from the timetable slots added next.
    const qint32 e = enrol(l, {.way = 2});
    slot(e, "ΔΕ", "17:00", "18:30");
    slot(e, "ΤΡ", "17:00", "18:00", /*deleted*/ true);

    QList<Row> r = payA();
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0].value("SHours").toDouble(), 7.5) << "five Mondays of 90 minutes; the deleted slot left out";
    // 5 Mondays × 1,5 hours × 10 = 75,00, while SPoson keeps the bare hourly rate.
    EXPECT_EQ(money(r[0], "STotal"), cents(7500));
    EXPECT_EQ(money(r[0], "SPoson"), cents(1000));
    EXPECT_EQ(trimmed(r[0], "SPayMode"), QStringLiteral("Ανά ώρα"));

    // Takes out one of the five Mondays: 4 × 1,5 = 6 hours, so 60,00.
    holiday("08/09", "08/09");
    r = payA();
    EXPECT_DOUBLE_EQ(r[0].value("SHours").toDouble(), 6.0);
    EXPECT_EQ(money(r[0], "STotal"), cents(6000));

    // An inactive slot counts; one that ends before it starts counts nothing.
    slot(e, "ΤΕ", "10:00", "10:30", false, /*active*/ false);
    // Were this slot counted as minus one hour, the four Thursdays would take 4 hours off the
    // total.
    slot(e, "ΠΕ", "18:00", "17:00");
    r = payA();
    EXPECT_DOUBLE_EQ(r[0].value("SHours").toDouble(), 6.0 + 2.0) << "four Wednesdays of 30 minutes";
    EXPECT_EQ(money(r[0], "STotal"), cents(8000));
}

TEST_F(TeacherPayTest, HoursPayIsRoundedOnceHalfwayToEven)
{
    WorkingDaysCounter days;
    // The period is this one day, so a Monday slot counts exactly once and the expected sums can
    // be followed by hand.
    const QDate monday(2025, 9, 1);
    struct Case {
        QList<WeeklySlot> timetable;
        double rate;
        qint64 cents;
        qint64 minutes;
    };
    // The first two cases fall halfway between two cents and go opposite ways: 5,125 down to 5,12
    // and 5,175 up to 5,18, each to the even cent. In the three-slot case the minutes are added
    // first, 60 × 10,01 / 60 = 10,01; rounding each slot would give 10,02. One of its slots has
    // the day in lower case and still counts.
    const QList<Case> cases = {
        {{{QStringLiteral("ΔΕ"), QStringLiteral("10:00"), QStringLiteral("10:30")}}, 10.25, 512, 30},  // 5,125
        {{{QStringLiteral("ΔΕ"), QStringLiteral("10:00"), QStringLiteral("10:30")}}, 10.35, 518, 30},  // 5,175
        {{{QStringLiteral("ΔΕ"), QStringLiteral("17:00"), QStringLiteral("18:20")}}, 10.00, 1333, 80},  // 1 h 20
        {{{QStringLiteral("ΔΕ"), QStringLiteral("09:00"), QStringLiteral("09:20")},
          {QStringLiteral("δε"), QStringLiteral("10:00"), QStringLiteral("10:20")},
          {QStringLiteral("ΔΕ"), QStringLiteral("11:00"), QStringLiteral("11:20")}},
         10.01, 1001, 60},  // three thirds of an hour make one, not 3 × 3,34
        {{{QStringLiteral("ΤΡ"), QStringLiteral("10:00"), QStringLiteral("11:00")}}, 10.00, 0, 0},  // no Tuesday
        {{{QStringLiteral("ΔΕ"), QStringLiteral("11:00"), QStringLiteral("11:00")}}, 10.00, 0, 0},
    };
    // One counter serves all cases, so what it may have kept from an earlier case must not change
    // a later one.
    for (const Case &c : cases) {
        const HoursPay h = SlotsHoursPay(c.timetable, Money::fromDouble(c.rate), monday, monday, days);
        EXPECT_EQ(h.total, cents(c.cents)) << c.rate << " " << c.minutes;
        EXPECT_EQ(h.minutes, c.minutes);
    }
    // A time that cannot be read is an error and not a slot of zero hours, unlike a slot whose end
    // equals its start.
    EXPECT_EQ(platform::Error::TypeMismatch,
              testsupport::errorOf([&] {
                  SlotsHoursPay({{QStringLiteral("ΔΕ"), QStringLiteral("δέκα"), QStringLiteral("11:00")}}, cents(100), monday,
                                monday, days);
              }));
}

TEST_F(TeacherPayTest, WorkingDaysCounterAnswersAsWorkingDaysCount)
{
    // The holidays are in place before the counter is made, so it and WorkingDaysCount() work from
    // the same ones.
    holiday("24/12", "06/01");
    holiday("08/09", "08/09");
    holiday("15/04", "10/04");  // ends before it starts: no day
    WorkingDaysCounter counter;
    // A month, a whole school year, a stretch over New Year, a single day that is a holiday, and a
    // period that ends before it starts.
    const QList<std::pair<QDate, QDate>> ranges = {{kFrom, kTo},
                                                   {QDate(2025, 9, 1), QDate(2026, 8, 31)},
                                                   {QDate(2025, 12, 20), QDate(2026, 1, 10)},
                                                   {QDate(2025, 9, 8), QDate(2025, 9, 8)},
                                                   {kTo, kFrom}};
    // Each question is put twice, so that an answer the counter has remembered is held against the
    // plain count as well as a fresh one. The days include one in lower case and one that does not
    // exist.
    for (const auto &[first, last] : ranges)
        for (const char *day : {"ΚΥ", "ΔΕ", "ΤΡ", "ΤΕ", "ΠΕ", "ΠΑ", "ΣΑ", "σα", "??"})
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(counter.count(Variant(first), Variant(last), QString::fromUtf8(day)),
                          WorkingDaysCount(Variant(first), Variant(last), QString::fromUtf8(day)))
                    << qPrintable(first.toString()) << " " << day;
    // A fixed number besides the comparison, which would also hold if both counts were wrong in
    // the same way: five Mondays less 8 September.
    EXPECT_EQ(counter.count(Variant(kFrom), Variant(kTo), QStringLiteral("ΔΕ")), 4);
}

TEST_F(TeacherPayTest, PerStudentEnrolmentPaysItsRateOncePerPeriodWhileEnrolledInIt)
{
    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    const qint32 l = lesson(t, QStringLiteral("Πιάνο"), {.student = 40});
    // The one-letter surnames fix the order of the rows, so r[0] to r[3] are Α, Β, Γ and Δ.
    enrol(l, {.way = 1, .surname = QStringLiteral("Α")});
    // Leaving on the first day of the period already counts as having left before it: the row
    // stays, with a remark and no pay.
    enrol(l, {.way = 1, .left = kFrom, .surname = QStringLiteral("Β")});
    enrol(l, {.way = 1, .enrolled = kTo, .surname = QStringLiteral("Γ")});
    enrol(l, {.way = 1, .enrolled = QDate(2025, 10, 1), .surname = QStringLiteral("Δ")});
    enrol(l, {.way = 1, .enrolled = QDate(2025, 8, 31), .surname = QStringLiteral("Ε")});  // an earlier school year
    // An enrolment without a date gives no row, so Ζ is missing from the four expected.
    enrol(l, {.way = 1, .enrolled = QDate(), .surname = QStringLiteral("Ζ")});
    lesson(t, QStringLiteral("Βιολί"), {.student = 40, .month = 900});  // no enrolment

    // Run for one month and for the whole school year. The rate of 40 is paid once in both, not
    // once for each month.
    for (const QDate &to : {kTo, QDate(2026, 8, 31)}) {
        const QList<Row> r = payA(0, kFrom, to);
        ASSERT_EQ(r.size(), 4) << "no row before the school year, without a date, or of a lesson without enrolments";
        EXPECT_EQ(money(r[0], "STotal"), cents(4000));
        EXPECT_EQ(trimmed(r[0], "SComments"), QString());
        EXPECT_EQ(money(r[1], "STotal"), Money());
        EXPECT_EQ(trimmed(r[1], "SComments"), QStringLiteral("διαγράφτηκε πριν"));
        EXPECT_EQ(r[1].value("SHmDiagr").toDate(), kFrom);
        EXPECT_EQ(money(r[2], "STotal"), cents(4000)) << "enrolled on the last day";
        // The same enrolment of 1 October is too late for September but lies within the longer
        // period, so only the second run pays it.
        if (to == kTo) {
            EXPECT_EQ(money(r[3], "STotal"), Money());
            EXPECT_EQ(trimmed(r[3], "SComments"), QStringLiteral("γράφτηκε μετά"));
        } else {
            EXPECT_EQ(money(r[3], "STotal"), cents(4000));
        }
        // Without a leaving date the row shows the end of the school year; the date of Β above is
        // shown as entered.
        EXPECT_EQ(r[0].value("SHmDiagr").toDate(), QDate(2026, 8, 31)) << "the school year's last day";
        EXPECT_EQ(money(r[0], "SPoson"), cents(4000));
        EXPECT_DOUBLE_EQ(r[0].value("SHours").toDouble(), 0.0);
    }
}

TEST_F(TeacherPayTest, OwnRateReplacesTheLessonsRateForEveryWay)
{
    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    const qint32 l = lesson(t, QStringLiteral("Πιάνο"), {.hour = 10, .student = 40});
    struct Case {
        int way;
        qint64 poson, total;
        double hours;
    };
    // The own rate of 25 appears in SPoson for each way, but only two ways turn it into pay here:
    // per hour 7,5 × 25 = 187,50 and per student 25,00.
    const QList<Case> cases = {{2, 2500, 18750, 7.5}, {1, 2500, 2500, 0}, {3, 2500, 0, 0}, {4, 2500, 0, 0}, {0, 2500, 0, 0}};
    for (const Case &c : cases) {
        const qint32 e = enrol(l, {.way = c.way, .ownRate = true, .ownCredit = 25,
                                   .surname = QStringLiteral("Μ") + QString::number(c.way)});
        // Each enrolment gets the same slot, so zero hours in the other rows come from the way of
        // payment and not from an empty timetable.
        slot(e, "ΔΕ", "17:00", "18:30");
    }
    // Without its own rate, a salaried enrolment has no rate at all.
    enrol(l, {.way = 3, .surname = QStringLiteral("Ω")});
    const QList<Row> r = payA();
    ASSERT_EQ(r.size(), cases.size() + 1);
    // The cases are not listed in surname order; order[i] is the case behind row i. Row 0 is Μ0,
    // which is cases[4].
    const QList<int> order = {4, 1, 0, 2, 3};  // by surname: Μ0, Μ1, Μ2, Μ3, Μ4
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[order[i]];
        EXPECT_EQ(money(r[i], "SPoson"), cents(c.poson)) << c.way;
        EXPECT_EQ(money(r[i], "STotal"), cents(c.total)) << c.way;
        EXPECT_DOUBLE_EQ(r[i].value("SHours").toDouble(), c.hours) << c.way;
    }
    // Ω sorts after the Μ surnames, so this is the last row. The lesson's rates of 10 and 40 must
    // not slip in as the rate of a salaried enrolment.
    EXPECT_EQ(money(r.last(), "SPoson"), Money());
}

TEST_F(TeacherPayTest, MonthlySalaryIsWholeForAChosenMonthAndByDaysOtherwise)
{
    const Money rate = cents(90000);
    // With the month chosen the dates do not matter to the sum: the whole rate is paid.
    EXPECT_EQ(MonthPayForPeriod(rate, kFrom, kTo, true), cents(90000));
    // The days are the difference between the two dates, so 1 to 30 September makes 29, and the
    // month is taken as 30 days. Without the month chosen, even a full calendar month pays less
    // than the rate.
    EXPECT_EQ(MonthPayForPeriod(rate, kFrom, kTo, false), cents(87000)) << "29 days × 900 / 30";
    // 14 days by the same rule: 900 × 14 / 30 = 420.
    EXPECT_EQ(MonthPayForPeriod(rate, kFrom, QDate(2025, 9, 15), false), cents(42000));
    EXPECT_EQ(MonthPayForPeriod(cents(100), kFrom, QDate(2025, 9, 2), false), cents(3)) << "3,33…";
    EXPECT_EQ(MonthPayForPeriod(cents(45), kFrom, QDate(2025, 9, 2), false), cents(2)) << "1,5 cents: halfway to even";

    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    // The amount deducted is read back as money, 12,50, and the percentage as a plain number.
    const qint32 l = lesson(t, QStringLiteral("Πιάνο"), {.month = 900, .deduction = 12.5, .percent = 3.5});
    enrol(l, {.way = 3});
    // The same data and dates are run with and without a chosen month, so the flag alone makes the
    // difference between 900 and 870.
    QList<Row> r = payA(0, kFrom, kTo, true);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(money(r[0], "kMonthPay"), cents(90000));
    EXPECT_EQ(money(r[0], "kKraDRX"), cents(1250));
    EXPECT_DOUBLE_EQ(r[0].value("kKraPos").toDouble(), 3.5);
    r = payA(0, kFrom, kTo, false);
    EXPECT_EQ(money(r[0], "kMonthPay"), cents(87000));
}

// ---------------------------------------------------------------------------------------------
// Groups, absences and bonuses

TEST_F(TeacherPayTest, GroupPaysItsMembersAndItsHoursWhileItRuns)
{
    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    // Two spaces in the name on purpose: the row must show it with one.
    const qint32 g = group(t, "Χορωδία  Α", {.perHour = 20, .perStudent = 5, .perMonth = 300, .members = 8});
    groupSlot(g, "ΤΕ", "16:00", "18:00");
    groupSlot(g, "ΠΑ", "16:00", "18:00", /*deleted*/ true);
    groupSlot(g, "ΠΕ", "18:00", "17:00");  // ends before it starts
    group(t, "Κατηγορία πιάνου", {.kind = QStringLiteral("Κατηγορία"), .perStudent = 5, .members = 3});
    // Starts on the day after the period, so it gets a row with a remark but no pay.
    group(t, "Μετά", {.start = QDate(2025, 10, 1), .perStudent = 5, .members = 2});
    // A group that ends on the first day counts as over, the same rule as for an enrolment that
    // leaves that day.
    group(t, "Πριν", {.end = kFrom, .perStudent = 5, .members = 2});

    const QList<Row> r = payA();
    ASSERT_EQ(r.size(), 3) << "a category has no pay row";
    // by name: Μετά, Πριν, Χορωδία
    const Row &choir = r[2];
    // The members bring 40 and the hours 160. The monthly pay of the group stays out of this total
    // and has a field of its own.
    EXPECT_EQ(money(choir, "STotal"), cents(20000)) << "8 × 5 + 4 Wednesdays × 2 h × 20";
    EXPECT_DOUBLE_EQ(choir.value("SHours").toDouble(), 8.0);
    EXPECT_EQ(text(choir, "SMark"), QStringLiteral("G"));
    // The number in brackets is that of the members. The deleted link that group() adds is not
    // counted, or it would read 9.
    EXPECT_EQ(trimmed(choir, "SName"), QStringLiteral("Θεωρία (8)"));
    EXPECT_EQ(trimmed(choir, "mMauhma"), QStringLiteral("Χορωδία Α"));
    EXPECT_EQ(text(choir, "SPayMode"), QStringLiteral("Συνολικά"));
    // By days, as for a lesson: 300 × 29 / 30 = 290.
    EXPECT_EQ(money(choir, "kMonthPay"), cents(29000));
    EXPECT_EQ(money(choir, "kHourPay"), cents(2000));
    EXPECT_EQ(money(choir, "kStudPay"), cents(500));
    EXPECT_EQ(money(choir, "kKraDRX"), cents(300));
    // A group can have several rates at once, which stand in their own fields, so the single rate
    // stays empty.
    EXPECT_EQ(money(choir, "SPoson"), Money());
    EXPECT_EQ(choir.value("SHmeg").toDate(), QDate(2025, 9, 1)) << "no start: the school year's";
    EXPECT_EQ(choir.value("SHmDiagr").toDate(), QDate(2026, 8, 31));

    // Rows without pay are kept and the remark gives the reason, just as for enrolments.
    EXPECT_EQ(money(r[0], "STotal"), Money());
    EXPECT_EQ(trimmed(r[0], "SComments"), QStringLiteral("άρχισε μετά"));
    EXPECT_EQ(money(r[1], "STotal"), Money());
    EXPECT_EQ(trimmed(r[1], "SComments"), QStringLiteral("τελείωσε πριν"));
}

TEST_F(TeacherPayTest, AbsencesAndBonusesOfThePeriodAreRowsOfTheirOwn)
{
    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    // The group starts long after the period. It still gives a row, and its name must be found for
    // the absence that belongs to it.
    const qint32 g = group(t, "Χορωδία", {.start = QDate(2026, 1, 1)});
    // This one falls on the last day and the next on the first: both ends belong to the period,
    // while the day after the last does not.
    const qint32 bonus = absence(t, kTo, 50, true, 0, QStringLiteral("Συναυλία"));
    absence(t, kFrom, 50, false, g);
    absence(t, kTo.addDays(1), 50, false);
    absence(t, QDate(2025, 9, 15), 20, false, 4711);  // its group is gone
    // absence() runs first, as an argument, so the bonus is written and then marked deleted. It
    // lies within the period and only the mark keeps it out.
    exec(branch(), QStringLiteral("UPDATE K_ABSENCE SET DELETED = 1 WHERE K_AB_ID = ?"),
         {qint64(absence(t, kFrom, 70, true))});

    const QList<Row> r = payA();
    ASSERT_EQ(r.size(), 4) << "the group, then three absences and bonuses";
    EXPECT_EQ(text(r[0], "SMark"), QStringLiteral("G"));
    // The bonus of 30 September stands before the absence of 1 September, so the rows are not in
    // date order. A bonus is positive, an absence negative.
    EXPECT_EQ(money(r[1], "STotal"), cents(5000));
    EXPECT_EQ(text(r[1], "SMark"), QStringLiteral("A"));
    EXPECT_EQ(trimmed(r[1], "SName"), QStringLiteral("Συναυλία")) << "no leading character 255";
    EXPECT_EQ(trimmed(r[1], "mMauhma"), QStringLiteral("Πιάνο"));
    EXPECT_EQ(r[1].value("ID").toInt(), bonus);
    EXPECT_EQ(r[1].value("SHmeg").toDate(), kTo);
    // Only the date of the absence is filled in; the end of the school year, which other rows show
    // here, would mean nothing.
    EXPECT_TRUE(r[1].value("SHmDiagr").isNull());
    EXPECT_EQ(text(r[1], "SPayMode"), QStringLiteral(" "));
    EXPECT_EQ(money(r[2], "STotal"), cents(-5000));
    // An absence from a group shows the group's name in place of the lesson 'Πιάνο' stored with
    // it.
    EXPECT_EQ(trimmed(r[2], "mMauhma"), QStringLiteral("Χορωδία"));
    EXPECT_EQ(money(r[3], "STotal"), cents(-2000));
    // When the group cannot be found the row and its amount remain, and the error text stands
    // where the name would be.
    EXPECT_EQ(trimmed(r[3], "mMauhma"), QStringLiteral("%ERROR%"));
    for (const Row &a : r.mid(1)) {
        EXPECT_EQ(money(a, "kMonthPay"), Money());
        EXPECT_EQ(money(a, "kHourPay"), Money()) << "nothing of the group row before it";
        EXPECT_EQ(money(a, "kKraDRX"), Money());
        EXPECT_EQ(trimmed(a, "SComments"), QString());
    }
}

// ---------------------------------------------------------------------------------------------
// Texts, order and the choice of teachers

TEST_F(TeacherPayTest, RowsComeLessonsFirstThenTeacherByTeacherWithTheirOwnTexts)
{
    // Βασιλείου is entered first but must come second in the rows, so the order of entry cannot
    // pass for the right one.
    const qint32 b = teacher(QStringLiteral("Βασιλείου"), QStringLiteral("Άννα"), 9);
    const qint32 a = teacher(QStringLiteral("Αντωνίου-Παπαδοπουλοπούλου Μαρία"), QStringLiteral("Ευαγγελία-Κωνσταντίνα"), 7);
    const qint32 la = lesson(a, QStringLiteral("Πιάνο"), {.hour = 10, .student = 40, .month = 300});
    const qint32 lb = lesson(b, QStringLiteral("Βιολί"), {.student = 30});
    // An untidy name on purpose: several spaces inside the surname and no father's name.
    enrol(la, {.way = 1, .surname = QStringLiteral("Ζαχαρίου   Κ"), .father = QString(), .name = QStringLiteral("Νίκος")});
    enrol(lb, {.way = 1, .surname = QStringLiteral("Ηλιόπουλος"), .father = QStringLiteral("Σπύρος"),
               .name = QStringLiteral("Κωνσταντίνος-Αλέξανδρος Μιχαήλ")});
    // Groups and the bonus are entered with the teachers mixed, to show that the second pass
    // gathers them by teacher.
    group(b, "Ορχήστρα", {.perStudent = 2, .members = 1});
    absence(a, kFrom, 10, true);
    group(a, "Χορωδία", {.perStudent = 1, .members = 1});

    const QList<Row> r = payA();
    ASSERT_EQ(r.size(), 5);
    // The cut to 40 ends inside the first name, after "Ευαγγελ". The code is added after the cut,
    // so a long name cannot push it out of the field.
    const QString aText = QStringLiteral("Αντωνίου-Παπαδοπουλοπούλου Μαρία Ευαγγελ (7)");
    EXPECT_EQ(text(r[0], "kName"), aText.leftJustified(50)) << "surname and name cut to 40, then the code";
    // The three spaces become one. With no father's name the initial is simply absent, and the
    // space and the point around it remain.
    EXPECT_EQ(text(r[0], "SName"), QStringLiteral("Ζαχαρίου Κ .Νίκος").leftJustified(35));
    EXPECT_EQ(text(r[1], "kName").trimmed(), QStringLiteral("Βασιλείου Άννα (9)"));
    // Initial and point are part of the 35 characters, which run out one letter before the end of
    // "Αλέξανδρος".
    EXPECT_EQ(text(r[1], "SName"), QStringLiteral("Ηλιόπουλος Σ.Κωνσταντίνος-Αλέξανδρο")) << "cut to 35";
    EXPECT_EQ(text(r[1], "SMark"), QStringLiteral("+"));
    EXPECT_EQ(money(r[1], "kHourPay"), Money()) << "nothing of the first lesson on the second";
    EXPECT_EQ(money(r[1], "kMonthPay"), Money());
    EXPECT_EQ(trimmed(r[1], "mMauhma"), QStringLiteral("Βιολί"));
    // The field stays 0 in a lesson row, even though the enrolment does belong to a lesson row
    // with an id.
    EXPECT_EQ(r[1].value("kETID").toInt(), 0);
    // Then teacher by teacher: Αντωνίου's group and absence, Βασιλείου's group.
    EXPECT_EQ(trimmed(r[2], "mMauhma"), QStringLiteral("Χορωδία"));
    EXPECT_EQ(text(r[2], "kName"), aText.leftJustified(50));
    EXPECT_EQ(text(r[3], "SMark"), QStringLiteral("A"));
    EXPECT_EQ(trimmed(r[4], "mMauhma"), QStringLiteral("Ορχήστρα"));
    EXPECT_EQ(trimmed(r[4], "kName"), QStringLiteral("Βασιλείου Άννα (9)"));

    // One teacher: both passes cover only that teacher.
    const QList<Row> one = payA(b);
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(trimmed(one[0], "mMauhma"), QStringLiteral("Βιολί"));
    EXPECT_EQ(trimmed(one[1], "mMauhma"), QStringLiteral("Ορχήστρα"));
}

// ---------------------------------------------------------------------------------------------
// Report (b)

TEST_F(TeacherPayTest, CollectedChargesPayTheCreditInTheProportionPaid)
{
    // The credit is free text with a decimal comma. Digits may be missing on either side of the
    // comma.
    EXPECT_EQ(TeacherCreditValue(QStringLiteral("30")), cents(3000));
    EXPECT_EQ(TeacherCreditValue(QStringLiteral("12,5")), cents(1250));
    EXPECT_EQ(TeacherCreditValue(QStringLiteral(",5")), cents(50));
    EXPECT_EQ(TeacherCreditValue(QStringLiteral("7,")), cents(700));
    // Money keeps four decimals, so 0,123456 becomes 0,1235, or 1235 in raw units.
    EXPECT_EQ(TeacherCreditValue(QStringLiteral("0,123456")), Money::fromRaw(1235));
    // Text in another form counts as zero and raises no error: a point, a second comma, a sign or
    // a leading space is enough.
    for (const char *zero : {"12.5", "1,2,3", "abc", "", "-5", " 5"})
        EXPECT_EQ(TeacherCreditValue(QString::fromUtf8(zero)), Money()) << zero;

    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"), 7);
    const qint32 l = lesson(t, QStringLiteral("Πιάνο"), {.month = 900, .deduction = 10, .percent = 2});
    const qint32 e = enrol(l, {.way = 1});
    // The discount is a percentage of the amount. net and share are the expected results in cents.
    struct Case {
        double amount, discount, paid;
        Variant credit;
        qint64 net, share;
    };
    // The share is credit × paid / net. In the first case the net is 100 less 10 %, or 90, and 45
    // paid of it brings 30 × 45 / 90 = 15. Paying 120 on a net of 100 brings more than the credit,
    // 36. A discount of 100 % leaves a net of zero, for which the share is zero and no division is
    // made.
    const QList<Case> cases = {
        {100, 10, 45, QStringLiteral("30"), 9000, 1500},
        {100, 10, 90, QStringLiteral("12,5"), 9000, 1250},
        {100, 10, 90, QStringLiteral("12.5"), 9000, 0},
        {100, 0, 100, QStringLiteral("1,2,3"), 10000, 0},
        {100, 0, 100, QStringLiteral("abc"), 10000, 0},
        {100, 0, 100, Variant::null(), 10000, 0},
        {100, 100, 0, QStringLiteral("30"), 0, 0},
        {100, 0, 120, QStringLiteral("30"), 10000, 3600},
        {100, 0, 0, QStringLiteral("30"), 10000, 0},
        {90, 33.33, 20, QStringLiteral("10"), 6000, 333},  // net 60,003: 10 × 20 / 60,003
    };
    // Charges are entered in the order of the cases, and the rows are expected in that order too,
    // so index i serves both.
    for (const Case &c : cases)
        charge(e, c.amount, c.discount, c.paid, c.credit);
    // The due date decides whether a charge belongs to the period. This one was paid on 12
    // September like the others and is still left out.
    charge(e, 100, 0, 100, QStringLiteral("30"), QDate(2025, 10, 1));  // due after the period
    exec(branch(), QStringLiteral("UPDATE M_DEBTS SET DELETED = 1 WHERE M_DEBT_ID = ?"),
         {qint64(charge(e, 100, 0, 100, QStringLiteral("30")))});

    const QList<Row> r = payB();
    ASSERT_EQ(r.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(money(r[i], "dXre"), cents(cases[i].net)) << i;
        EXPECT_EQ(money(r[i], "dTotal"), cents(cases[i].share)) << i;
        EXPECT_EQ(money(r[i], "dPis"), Money::fromDouble(cases[i].paid)) << i;
    }
    // This report has its own layout of the texts: the code follows a slash instead of standing in
    // brackets, and the student's name has 25 characters, not 35.
    EXPECT_EQ(text(r[0], "kName"), QStringLiteral("Παπάς Γιώργος / 7").leftJustified(50));
    EXPECT_EQ(text(r[0], "sName"), QStringLiteral("Αλεξίου Γ.Μαρία").leftJustified(25));
    // Report (a) would give 870 for these dates without a chosen month; here the rate is not
    // reduced by days.
    EXPECT_EQ(money(r[0], "kMonthPay"), cents(90000)) << "the whole monthly rate";
    EXPECT_EQ(money(r[0], "kKraDRX"), cents(1000));
    EXPECT_EQ(r[0].value("sM_ET_ID").toInt(), e);
    EXPECT_EQ(trimmed(r[0], "dAitia"), QStringLiteral("Δίδακτρα Σεπτεμβρίου"));
    EXPECT_EQ(r[0].value("dHmXre").toDate(), QDate(2025, 9, 10));
    EXPECT_EQ(r[0].value("dHmPis").toDate(), QDate(2025, 9, 12));
    // A missing leaving date stays null in this report, where report (a) puts the end of the
    // school year.
    EXPECT_TRUE(r[0].value("sHmDiagr").isNull());

    EXPECT_TRUE(payB(0, QDate(2025, 11, 1), QDate(2025, 11, 30)).isEmpty()) << "no charge due: no row";
}

// ---------------------------------------------------------------------------------------------
// The work tables

TEST_F(TeacherPayTest, EachRunMakesOneTableAndAFailedRunLeavesItEmpty)
{
    const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"));
    const qint32 l = lesson(t, QStringLiteral("Πιάνο"), {.student = 40});
    // Three enrolments with one charge each give three rows in both reports; the bonus below adds
    // a fourth to report (a) only.
    for (int i = 0; i < 3; ++i)
        charge(enrol(l, {.way = 1}), 100, 0, 50, QStringLiteral("20"));
    absence(t, kFrom, 10, true);
    // Counted before the runs, so that tables already in the folder do not disturb the checks.
    const int before = workTables().size();

    EXPECT_EQ(payA().size(), 4);
    EXPECT_EQ(payB().size(), 3);
    // The two passes called one after the other fill one table.
    const QString table = TeachersPayLessonsCalc(43, kFrom, kTo, 0);
    TeachersPayGroupsAbsencesCalc(kFrom, kTo, table, 0);
    EXPECT_EQ(rows(table).size(), 4);
    // Three tables for three runs: payA(), payB() and the two passes together.
    EXPECT_EQ(workTables().size(), before + 3);

    int calls = 0;
    TeacherPayOptions failing;
    // Throws on the second call and not the first, so the run is broken off when it is already
    // under way.
    failing.progress = [&](int value, int maximum) {
        EXPECT_LE(value, maximum);
        if (++calls == 2)
            throw std::runtime_error("stopped");
    };
    EXPECT_THROW(TeachersPayLessonsGroupsCalc(43, kFrom, kTo, 0, failing), std::runtime_error);
    // The callback copied into failing refers to this same variable. Without the reset it would
    // already be past 2 and the second report would not be stopped.
    calls = 0;
    EXPECT_THROW(TeachersPayFromDebtsCalc(43, kFrom, kTo, 0, failing), std::runtime_error);
    const QStringList tables = workTables();
    // The three finished runs and the two that failed: a failed run leaves its table behind,
    // without rows.
    ASSERT_EQ(tables.size(), before + 5);
    EXPECT_TRUE(rows(tables[tables.size() - 2]).isEmpty());
    EXPECT_TRUE(rows(tables.last()).isEmpty());

    // A template database without the template table: an error, and no table.
    exec(State().TemplateDBPath, QStringLiteral("DROP TABLE KM2"));
    EXPECT_EQ(platform::Error::FileNotFound, testsupport::errorOf([] { TeachersPayFromDebtsCalc(43, kFrom, kTo, 0); }));
    // The missing template is noticed before a work table is made, so the number is the same as
    // after the failed runs.
    EXPECT_EQ(workTables().size(), before + 5);
}

}  // namespace
