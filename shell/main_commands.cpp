/*
 * Holds two tables that meet by name: the fixed list of menu commands and the changeable registry
 * of windows and procedures. A command's target is the key under which its window or procedure is
 * looked up, so the two can be filled independently and a target may be absent. Registration
 * changes only the registry; the command list is built once and stays as it is.
 */
#include "shell/main_commands.h"

#include <QHash>

namespace varto {

namespace {

using K = CommandKind;
using P = CommandPointer;

// Builds the tree as a flat list, in which the order is the display order and the parent field
// ties an item to its drop-down. Operation numbers identify rights and do not follow the position:
// mnuSets has 17 and stands before mnuStatStart with 16, so moving an entry must not renumber it.
// Two entries may share a number, as the two with 6 do.
QList<MainCommand> makeCommands()
{
    // Captions are read as UTF-8 because they hold Greek text; names, parents and targets are
    // plain ASCII, for which Latin-1 is enough. Leaving out the last two arguments gives a command
    // without a target that does not touch the pointer.
    const auto item = [](const char *name, const char *caption, const char *parent, long operation, K kind,
                         const char *target = "", P pointer = P::Unchanged) {
        return MainCommand{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(parent),
                           operation, kind, QString::fromLatin1(target), pointer};
    };
    // A drop-down's heading: no parent, no right to check and no target. Its name is what the
    // items below it give as their parent.
    const auto menu = [&](const char *name, const char *caption) { return item(name, caption, "", 0, K::Special); };
    const auto separator = [&](const char *name, const char *parent) { return item(name, "-", parent, 0, K::Special); };
    return {
        item("mnuClose", "[<]", "", 0, K::Special),
        menu("mnuFolders", "Φάκελοι"),
        item("mnuMainStudents", "Σπουδαστές", "mnuFolders", 1, K::Child, "StudentsForm"),
        item("mnuMainTeachers", "Καθηγητές", "mnuFolders", 2, K::Child, "frmK_Main"),
        item("mnuMainGroups", "Ομάδες", "mnuFolders", 3, K::Child, "frmGR_Main"),
        item("mnuMainCoopers", "Συνεργάτες κ.α.", "mnuFolders", 4, K::Child, "frmCO_MAIN"),
        menu("mnuFinances", "Οικονομικά"),
        item("mnuTameio", "Ταμείο", "mnuFinances", 5, K::Child, "frmO_Tameio"),
        // The older entry makes the same money documents as the newer one, so it takes the same
        // right.
        item("mnuEsEjOld", "Καταχώρηση Εσόδων-Εξόδων παλαιό", "mnuFinances", 6, K::Modal, "frmO_EsEj_Old"),
        item("mnuEsEj", "Καταχώρηση εσόδων - εξόδων myDATA", "mnuFinances", 6, K::Modal, "frmO_EsEj",
             P::HourglassThenNormal),
        item("mnuGenika", "Συνοπτική γενική εικόνα", "mnuFinances", 7, K::Modal, "frmO_Genika",
             P::HourglassThenNormal),
        item("mnuEstimate", "Πρόβλεψη", "mnuFinances", 8, K::Procedure, "IncomeForecastPrint"),
        separator("mnuSep1", "mnuFinances"),
        item("mnuOfeiles", "Οφειλές", "mnuFinances", 9, K::Modal, "frmO_Ofeiles", P::HourglassThenNormal),
        menu("mnuMainOffice", "Γραφείο"),
        item("mnuLists", "Δημιουργία Καταλόγων κ.τ.λ.", "mnuMainOffice", 10, K::Modal, "frmR_Lists",
             P::HourglassThenNormal),
        item("mnuExamList", "Εξετασθέντες στα Ειδικά", "mnuMainOffice", 11, K::Procedure, "ExamListSpecialPrint"),
        item("mnuExamListGen", "Εξετασθέντες στα Γενικά", "mnuMainOffice", 12, K::Procedure, "ExamListGeneralPrint"),
        item("mnuBook", "Μαθητολόγια", "mnuMainOffice", 13, K::Modal, "frmR_Book1", P::HourglassThenRestore),
        item("mnuTaxBook", "Μητρώο σπουδαστών", "mnuMainOffice", 14, K::Modal, "frmR_TaxBook", P::HourglassThenNormal),
        item("mnuAbcenses", "Απουσιολόγιο", "mnuMainOffice", 15, K::Modal, "frmR_Absences"),
        separator("sep1", "mnuMainOffice"),
        item("mnuSets", "Σύνολα {Sets}", "mnuMainOffice", 17, K::Special, "frmSET_Gen"),
        menu("mnuMainStat", "Στατιστικά"),
        item("mnuStatStart", "Αρχείο", "mnuMainStat", 16, K::Special),
        separator("mnuSep2", "mnuMainStat"),
        item("mnuProfitCalc1", "Υπολογισμός κέρδους ανά διδάσκοντα", "mnuMainStat", 20, K::Modal, "frmR_ProfitCalc1"),
        menu("mnuMainChoices", "Εργαλεία"),
        item("mnuSchoolSelect", "Επιλογή Σχολής και Παραρτήματος", "mnuMainChoices", 18, K::Modal,
             "frmT_BranchSelect"),
        item("mnuApod", "Διαμόρφωση απόδειξης", "mnuMainChoices", 19, K::Modal, "frmT_APOD", P::HourglassKept),
        item("mnuCounters1", "Στοιχεία Ιδρύματος - Μετρητές", "mnuMainChoices", 21, K::Modal, "frmT_Counters1"),
        item("mnuLessons", "Αρχείο μαθημάτων", "mnuMainChoices", 22, K::Modal, "frmT_Lessons", P::HourglassThenNormal),
        item("mnuAccPlan", "Λογιστικό σχέδιο", "mnuMainChoices", 23, K::Modal, "frmT_Accounts"),
        item("mnuVarious", "Διάφορα", "mnuMainChoices", 24, K::Modal, "frmT_Various", P::HourglassThenNormal),
        item("mnuParlino", "Parlino", "mnuMainChoices", 25, K::Special, "frmT_SMSFolder"),
        item("mnuInfo", "( ? )", "", 83, K::Modal, "frmT_Info", P::HourglassThenNormal),
        item("mnuMyPage", "( i )", "", 0, K::Special),
    };
}

// One registry entry. The register functions fill one member and leave the other empty, and the
// empty one tells a caller that the name is not of the kind asked for.
struct Target {
    WindowMaker window;
    std::function<void()> procedure;
};

// Created at the first call, so a registration works however early it comes. Windows and
// procedures share this one set of names, and the keys are case-sensitive, unlike the names in
// MainCommandFind.
QHash<QString, Target> &targets()
{
    static QHash<QString, Target> t;
    return t;
}

}  // namespace

const QList<MainCommand> &MainCommands()
{
    // Built on first use and never changed, which keeps the pointers given out by MainCommandFind
    // valid until the program ends.
    static const QList<MainCommand> commands = makeCommands();
    return commands;
}

const MainCommand *MainCommandFind(const QString &name)
{
    // Searches by the menu item's name, not by its target, and ignores letter case: "MNUINFO"
    // finds mnuInfo. Headings and separators are in the list too and can be found.
    for (const MainCommand &c : MainCommands())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void MainWindowRegister(const QString &windowName, WindowMaker maker)
{
    // Replaces the whole entry of that name: a second registration wins, and a procedure
    // registered earlier under the same name is lost.
    targets().insert(windowName, Target{std::move(maker), {}});
}

void MainProcedureRegister(const QString &procedureName, std::function<void()> procedure)
{
    targets().insert(procedureName, Target{{}, std::move(procedure)});
}

void MainTargetUnregister(const QString &name)
{
    // A name that is not registered is simply ignored.
    targets().remove(name);
}

bool MainTargetRegistered(const QString &name)
{
    // Tells only that the name has an entry, not whether that is a window or a procedure;
    // MainWindowMaker and MainProcedure answer that.
    return targets().contains(name);
}

WindowMaker MainWindowMaker(const QString &windowName)
{
    // An unknown name gives a default Target and so an empty function. Callers must test the
    // result before calling it, since calling an empty std::function throws. What they get is a
    // copy, which stays usable even if the name is unregistered meanwhile.
    return targets().value(windowName).window;
}

std::function<void()> MainProcedure(const QString &procedureName)
{
    return targets().value(procedureName).procedure;
}

}  // namespace varto
