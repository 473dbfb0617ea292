/*
 * Builds a frameless modal dialog that keeps the document types on its left side and adds one
 * document to the card's student on its right, and wires the card's documents tab. The first show
 * event runs Form_Load and then Form_Activate. Each list item carries its type's ID and
 * description, and DBList1_Click moves them into shownType_ and Text2. An edited description has
 * no button of its own: descriptionKeep writes it whenever the list leaves the type, the types are
 * read again or the window closes. It therefore has to run before shownType_ or Text2 changes.
 */
#include "students/frmS_DocumentsAdd.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "students/StudentsForm.h"
#include "students/student_documents.h"

#include <QDateEdit>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace varto {

using platform::db::DataSource;
using namespace platform::ui;

namespace {

// In twips, like the rectangles handed to the builder: at 96 dpi 15 twips make a pixel, so 11355
// by 9045 is 757 by 603 pixels.
constexpr int kWidth = 11355, kHeight = 9045;
const char kTypeNamePrompt[] = "Πληκτρολογήστε το όνομα του αρχέτυπου εγγράφου";

// Null and empty values both become an empty string, so the result can be joined into a question
// as it is.
QString textOf(const platform::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Takes the caption as UTF-8 bytes. The font is changed on a copy and set back, because
// QWidget::font() gives no way to alter it in place.
QLabel *heading(FormBuilder &b, const char *name, const char *caption, const QRect &twips)
{
    auto *l = b.add<QLabel>(name, QString::fromUtf8(caption), twips);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

frmS_DocumentsAdd::frmS_DocumentsAdd(StudentsForm *card, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), card_(card)
{
    FormBuilder b(this, "frmS_DocumentsAdd", QStringLiteral("Εγγραφα, Προσθήκη - Αλλαγή"), kWidth, kHeight);
    setModal(true);
    Shape2 = b.add<QFrame>("Shape2", QString(), {0, 0, kWidth, kHeight});
    Shape2->setFrameShape(QFrame::Box);
    // The frame spans the whole window and is raised above the other controls at the end of the
    // constructor; if it took mouse events, nothing under it could be clicked.
    Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Εγγραφα, Προσθήκη - Αλλαγή"), {0, 0, kWidth, 480});
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("QLabel#Label1 { background: #000080; color: white; font-weight: bold; }"));

    // Left: the types.
    lblTypes = heading(b, "lblTypes", "Κατάλογος αρρχετύπων", {240, 600, 5100, 255});
    DBList1 = b.add<QListWidget>("DBList1", QString(), {240, 900, 5100, 3600});
    lblOperations = heading(b, "lblOperations", "Λειτουργίες επί των αρχετύπων", {240, 4620, 5100, 255});
    Picture1 = b.add<QFrame>("Picture1", QString(), {240, 4900, 5100, 600});
    Picture1->setFrameShape(QFrame::StyledPanel);
    // The buttons are children of Picture1, so left counts from the panel's edge. Each is 1500
    // wide, and steps of 1680 leave gaps of 180: 120, 1800, 3480.
    const auto tool = [&](const char *name, QStyle::StandardPixmap icon, const char *tip, int left) {
        auto *t = b.add<QToolButton>(name, QString(), {left, 60, 1500, 480}, Picture1);
        t->setIcon(style()->standardIcon(icon));
        t->setToolTip(QString::fromUtf8(tip));
        t->setAutoRaise(true);
        return t;
    };
    imgAdd = tool("imgAdd", QStyle::SP_FileDialogNewFolder, "Δημιουργεί αρχέτυπο έγγραφο", 120);
    ImgEdit = tool("ImgEdit", QStyle::SP_FileDialogContentsView, "Αλλαγή αρχέτυπου τίτλου", 1800);
    ImgDelete = tool("ImgDelete", QStyle::SP_TrashIcon, "Διαγράφει αρχέτυπο", 3480);
    lblDescription = heading(b, "lblDescription", "Περιγραφή αρχετύπου", {240, 5640, 5100, 255});
    Text2 = b.add<QPlainTextEdit>("Text2", QString(), {240, 5940, 5100, 2760});

    // Right: the document of the student.
    lblDate = heading(b, "lblDate", "Καταληκτική ημερομηνία υποχρέωσης", {5700, 600, 5400, 255});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {5700, 900, 2400, 375});
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblComment = heading(b, "lblComment", "Σχόλιο επί της καταχωρήσεως", {5700, 1500, 5400, 255});
    Text1 = b.add<QLineEdit>("Text1", QString(), {5700, 1800, 5400, 375});
    // The line edit enforces its own limit. QPlainTextEdit has none, so the handler of Text2 below
    // cuts the description by hand.
    Text1->setMaxLength(kDocumentCommentsMax);
    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Προσθήκη"), {5700, 2400, 2600, 600});
    cmdSave->setToolTip(QStringLiteral("Προσθέτει ένα έγγραφο του υποδειχθέντος αρχετύπου στο μαθητή"));
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {8500, 2400, 2600, 600});
    Text3 = b.add<QPlainTextEdit>("Text3", QString(), {5700, 3300, 5400, 5400});
    Text3->setReadOnly(true);
    // Without focus the help text is passed over by Tab.
    Text3->setFocusPolicy(Qt::NoFocus);
    Text3->setPlainText(QStringLiteral(
        "Στο αριστερό μέρος επιλέγετε, προσθέτετε, αλλάζετε ή διαγράφετε το αρχέτυπο (τύπο) εγγράφου.\r\n\r\n"
        "Στο δεξί μέρος προσθέτετε στο φάκελο του μαθητή ένα έγγραφο του επιλεγμένου αρχετύπου, με την "
        "καταληκτική ημερομηνία της υποχρέωσης και ένα σχόλιο.\r\n\r\n"
        "Το κουμπί «Προσθήκη» αφορά το φάκελο του μαθητή και όχι τα αρχέτυπα."));
    // Enter and Esc are both given to the cancel button, so adding the document takes a press of
    // cmdSave itself.
    b.enterEsc(cmdCancel, cmdCancel);
    // Brings the border above the title label, which was made later and fills the top edge of the
    // window.
    Shape2->raise();

    // currentRowChanged also comes from the arrow keys and from setCurrentRow, so the handler runs
    // for every change of row and not for mouse clicks alone.
    connectHandler(DBList1, &QListWidget::currentRowChanged, this, "DBList1_Click", [this] { DBList1_Click(); });
    connectHandler(Text2, &QPlainTextEdit::textChanged, this, "Text2_Change", [this] {
        // The description box takes as much as the field holds.
        const QString t = Text2->toPlainText();
        // setPlainText signals textChanged once more, but the text then fits the limit, so the cut
        // is not repeated. It also puts the cursor at the start, hence the move to the end.
        if (t.size() > kDocumentTypeDescriptionMax) {
            Text2->setPlainText(t.left(kDocumentTypeDescriptionMax));
            Text2->moveCursor(QTextCursor::End);
        }
        // Any change that signals counts as an edit by the user; code that fills Text2 itself has
        // to block its signals, as DBList1_Click does.
        descriptionEdited_ = true;
    });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    connectHandler(imgAdd, &QToolButton::clicked, this, "imgAdd_Click", [this] { imgAdd_Click(); });
    connectHandler(ImgEdit, &QToolButton::clicked, this, "ImgEdit_Click", [this] { ImgEdit_Click(); });
    connectHandler(ImgDelete, &QToolButton::clicked, this, "ImgDelete_Click", [this] { ImgDelete_Click(); });
}

// A window can be shown more than once, for example after being minimised, so two flags let the
// load and the activation run only the first time. Form_Load comes first because Form_Activate
// needs the filled list.
void frmS_DocumentsAdd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        if (QWidget *owner = parentWidget()) {
            const QRect o = owner->window()->frameGeometry();
            // Centres the dialog on its owner's window: with the owner's centre at (800, 500) and
            // a dialog of 757 by 603, whose own centre is (378, 301), the corner goes to (422,
            // 199).
            move(o.center() - rect().center());
        }
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    if (!activated_) {
        activated_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

// Qt holds back the resize event of a hidden widget until it is shown, so Shape2 and Label1 exist
// by the time this runs.
void frmS_DocumentsAdd::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Shape2->setGeometry(0, 0, width(), height());
    Label1->setGeometry(0, 0, width(), Label1->height());
}

// 0 stands for no type, so typesLoad falls back to the first row.
void frmS_DocumentsAdd::Form_Load()
{
    DTPicker1->setDate(DocumentExpiryDefault());
    typesLoad(0);
}

// After Form_Load the first row is normally current already, and setting it again then signals no
// change.
void frmS_DocumentsAdd::Form_Activate()
{
    if (DBList1->count() > 0)
        DBList1->setCurrentRow(0);
}

qint64 frmS_DocumentsAdd::SelectedTypeId() const
{
    const QListWidgetItem *item = DBList1->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// Rebuilds the list from the database. A pending description is written before the read, so that
// the rows fetched next already contain it; in the other order the list would show the old text.
void frmS_DocumentsAdd::typesLoad(qint64 choose)
{
    descriptionKeep();
    const QList<DocumentType> types = DocumentTypesList();
    {
        // Clearing and filling the list moves its current row. With signals on, DBList1_Click
        // would run on a half-built list; instead it is called once, by hand, after the block.
        const QSignalBlocker quiet(DBList1);
        DBList1->clear();
        for (const DocumentType &t : types) {
            auto *item = new QListWidgetItem(t.name, DBList1);
            item->setData(Qt::UserRole, QVariant(qlonglong(t.id)));
            item->setData(Qt::UserRole + 1, t.description);
        }
        // With types 3, 7 and 9, choosing 7 gives row 1, choosing the missing 5 gives row 0, and
        // an empty list gives -1, which leaves no current item.
        int row = types.isEmpty() ? -1 : 0;
        for (int i = 0; i < types.size(); ++i)
            if (types[i].id == choose)
                row = i;
        DBList1->setCurrentRow(row);
    }
    DBList1_Click();
}

// Writes to shownType_ and not to the selected type: when the list signals a change, its current
// row is already the new one while Text2 still holds the old type's text.
void frmS_DocumentsAdd::descriptionKeep()
{
    if (!descriptionEdited_ || shownType_ == 0)
        return;
    // Cleared before the write, so that a further call does not write the same text again; only a
    // new edit sets it.
    descriptionEdited_ = false;
    DocumentTypeDescriptionSet(shownType_, Text2->toPlainText());
    // The item's copy is renewed too, since DBList1_Click fills Text2 from it and not from the
    // database. The row is found by ID because the current row may have moved on.
    for (int i = 0; i < DBList1->count(); ++i)
        if (DBList1->item(i)->data(Qt::UserRole).toLongLong() == shownType_)
            DBList1->item(i)->setData(Qt::UserRole + 1, Text2->toPlainText());
}

// Going from type 3 to type 7, the edited text is first written to 3, then shownType_ becomes 7
// and Text2 takes the description of 7. Changing shownType_ first would store the text of 3 under
// 7.
void frmS_DocumentsAdd::DBList1_Click()
{
    descriptionKeep();
    const QListWidgetItem *item = DBList1->currentItem();
    shownType_ = item ? item->data(Qt::UserRole).toLongLong() : 0;
    {
        // Keeps the fill from being taken for an edit by the user.
        const QSignalBlocker quiet(Text2);
        Text2->setPlainText(item ? item->data(Qt::UserRole + 1).toString() : QString());
    }
    descriptionEdited_ = false;
    Data1_Reposition();
}

// Fits the controls to the list: with no types there is nothing to rename, delete or describe, so
// those controls are hidden. The save button stays visible but needs a chosen type.
void frmS_DocumentsAdd::Data1_Reposition()
{
    const bool any = DBList1->count() >= 1;
    ImgDelete->setVisible(any);
    ImgEdit->setVisible(any);
    cmdSave->setEnabled(any && SelectedTypeId() != 0);
    lblDescription->setVisible(any);
    Text2->setVisible(any);
}

// Rereads the card's list and, when currentId is not 0, makes that document current again. It does
// nothing without a card or while the list has no query yet.
void frmS_DocumentsAdd::cardDocumentsRefresh(qint64 currentId)
{
    if (!card_)
        return;
    DataSource *docs = card_->dt_M_Documents;
    if (docs->recordSource().isEmpty())
        return;
    docs->refresh();
    if (currentId == 0)
        return;
    // All rows are brought in first, so that the search below covers the whole list.
    docs->fetchAll();
    for (int r = 0; r < docs->rowCount(); ++r) {
        if (docs->value(r, QStringLiteral("ID")).toInt() == currentId) {
            // The source's row is set before the grid's index. The grid's currentChanged handler
            // then finds both equal and does not set the row again.
            docs->setCurrentRow(r);
            if (QAbstractItemModel *m = card_->DBGridDocuments->model()) {
                card_->DBGridDocuments->setCurrentIndex(m->index(r, 0));
                card_->DBGridDocuments->scrollTo(m->index(r, 0));
            }
            break;
        }
    }
}

// Needs a chosen type and a student on the card; the student's AGM is read from the first row of
// the card's master source. On success the card's list is refreshed with the new document chosen
// before the dialog closes.
void frmS_DocumentsAdd::cmdSave_Click()
{
    const qint64 type = SelectedTypeId();
    if (type == 0 || !card_ || card_->Dt_M_Master->rowCount() == 0)
        return;
    StudentDocumentEntry e;
    e.typeId = type;
    e.typeName = DBList1->currentItem()->text();
    e.agm = card_->Dt_M_Master->value(0, QStringLiteral("AGM"));
    e.expires = DTPicker1->date();
    e.comments = Text1->text();
    qint64 id = 0;
    try {
        id = StudentDocumentAdd(e);
    } catch (const platform::Error &err) {
        // Nothing was written: the entries stay for another try.
        messageBox(GetMessage(kMsgDocumentNotSaved, {platform::Variant(err.description())}), Buttons::Ok,
                   Icon::Exclamation);
        return;
    }
    cardDocumentsRefresh(id);
    accept();
}

// Drops only the document's entries: reject() ends in done(), which still writes an edited
// description.
void frmS_DocumentsAdd::cmdCancel_Click()
{
    reject();
}

// accept() and reject() both come through here, and closing the window goes through reject(), so
// one call covers these ways out.
void frmS_DocumentsAdd::done(int result)
{
    // An edited description is kept when the window closes, as when the list leaves its type.
    runHandler(this, "Form_Unload", [this] { descriptionKeep(); });
    QDialog::done(result);
}

void frmS_DocumentsAdd::imgAdd_Click()
{
    if (!OperationAllowed(92))
        return;
    const QString name =
        inputBox(QString::fromUtf8(kTypeNamePrompt), QStringLiteral("Δημιουργία νέου τύπου εγγράφου"), QString());
    // A cancelled prompt and an empty name are treated alike: no type is created.
    if (name.isEmpty())
        return;
    qint64 id = 0;
    try {
        id = DocumentTypeCreate(name);
    } catch (const platform::Error &err) {
        messageBox(GetMessage(kMsgDocumentTypeNotSaved, {platform::Variant(err.description())}), Buttons::Ok,
                   Icon::Exclamation);
        return;
    }
    // Writes the pending description of the type being left, then shows the new type as the chosen
    // one.
    typesLoad(id);
}

void frmS_DocumentsAdd::ImgEdit_Click()
{
    if (!OperationAllowed(94))
        return;
    const qint64 id = SelectedTypeId();
    if (id == 0)
        return;
    const QString name = inputBox(QString::fromUtf8(kTypeNamePrompt), QStringLiteral("Αλλαγή ονόματος τύπου εγγράφου"),
                                  DBList1->currentItem()->text());
    if (name.isEmpty())
        return;
    // On failure the list is left as it stands, with the old name.
    if (!DocumentTypeRename(id, name)) {
        messageBox(QStringLiteral("Αποτυχία αλλαγής. Άλλος χειριστής αποπειράται διόρθωση"));
        return;
    }
    typesLoad(id);
    // The card's rows show the type's name.
    if (card_ && !card_->dt_M_Documents->recordSource().isEmpty()) {
        DataSource *docs = card_->dt_M_Documents;
        // The current document's ID is taken before the refresh, so that it can be chosen again
        // afterwards. With no current row it is 0, and the list is only reread.
        const qint64 current =
            docs->currentRow() >= 0 ? docs->value(docs->currentRow(), QStringLiteral("ID")).toInt() : 0;
        cardDocumentsRefresh(current);
    }
}

void frmS_DocumentsAdd::ImgDelete_Click()
{
    if (!OperationAllowed(93))
        return;
    const qint64 id = SelectedTypeId();
    if (id == 0)
        return;
    // Taken before the deletion, for the message when the type is still in use.
    const QString name = DBList1->currentItem()->text();
    switch (DocumentTypeDelete(id)) {
    case TypeDeleteResult::InUse:
        messageBox(QStringLiteral("Το αρχέτυπο: ") + name +
                   QStringLiteral(" δεν μπορεί να διαγραφεί. Υπάρχουν καταχωρήσεις που αναφέρονται σε αυτό"));
        return;
    case TypeDeleteResult::Locked: return;
    case TypeDeleteResult::Deleted: break;
    }
    shownType_ = 0;  // its description has nowhere to go
    descriptionEdited_ = false;
    typesLoad(0);
}

// ---------------------------------------------------------------------------------------------
// The documents tab of the card

void cmdDocumentAdd_Click(StudentsForm *card)
{
    // The card is also the parent, so the dialog is centred on its window. exec() returns only
    // once the dialog is closed.
    frmS_DocumentsAdd dialog(card, card);
    dialog.exec();
}

void cmdDocumentDelete_Click(StudentsForm *card)
{
    DataSource *docs = card->dt_M_Documents;
    if (!docs->isOpen() || docs->rowCount() == 0 || docs->currentRow() < 0)
        return;
    // The ID is read before the question, so the answer applies to the document named in it.
    const int row = docs->currentRow();
    const qint64 id = docs->value(row, QStringLiteral("ID")).toInt();
    if (messageBox(QStringLiteral("Να διαγραφεί το έγγραφο: ") + textOf(docs->value(row, QStringLiteral("Name"))) +
                       QStringLiteral(";"),
                   Buttons::YesNo, Icon::None, QString(), 2) != Answer::Yes)
        return;
    if (!StudentDocumentDelete(id))
        return;
    // The delete button follows by itself through the source's signals wired in
    // StudentDocumentsTabInstall.
    docs->refresh();
}

// The grid must already have its model: the connection below is to its present selection model,
// and setting another model later would replace that one and cut the link.
void StudentDocumentsTabInstall(StudentsForm *card)
{
    DataSource *docs = card->dt_M_Documents;
    // Captures by value, because the connections outlive this call.
    const auto follow = [card, docs] { card->cmdDocumentDelete->setEnabled(docs->rowCount() > 0); };
    QObject::connect(docs, &DataSource::reset, card, follow);
    // The list shows the type, expiry, comment and operator; its keys stay out of sight.
    QObject::connect(docs, &DataSource::reset, card, [card, docs] {
        // Set on every reset, since the fields and their positions come from the query. A field
        // that the query lacks has a negative index and is skipped.
        QTableView *grid = card->DBGridDocuments;
        QAbstractItemModel *model = grid->model();
        const std::pair<const char *, const char *> captions[] = {
            {"Name", "Έγγραφο"}, {"ExpireDate", "Λήξη"}, {"Comments", "Σχόλιο"}, {"User", "Χειριστής"}};
        for (const auto &[field, caption] : captions) {
            const int c = docs->fieldIndex(QString::fromLatin1(field));
            if (c >= 0 && model)
                model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(caption));
        }
        for (const char *key : {"ID", "AS_Documents_ID", "AGM"}) {
            const int c = docs->fieldIndex(QString::fromLatin1(key));
            if (c >= 0)
                grid->setColumnHidden(c, true);
        }
    });
    QObject::connect(docs, &DataSource::rowsInserted, card, follow);
    QObject::connect(docs, &DataSource::rowsRemoved, card, follow);
    // No signal has come yet, so the starting state is set by hand.
    card->cmdDocumentDelete->setEnabled(false);
    // The grid's chosen row is the list's current row, which the delete takes.
    QTableView *grid = card->DBGridDocuments;
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, card,
                     [docs](const QModelIndex &current) {
                         // The comparison stops an echo when the source's own row has already been
                         // set.
                         if (current.isValid() && current.row() != docs->currentRow())
                             docs->setCurrentRow(current.row());
                     });
    connectHandler(card->cmdDocumentAdd, &QPushButton::clicked, card, "cmdDocumentAdd_Click",
                   [card] { cmdDocumentAdd_Click(card); });
    connectHandler(card->cmdDocumentDelete, &QPushButton::clicked, card, "cmdDocumentDelete_Click",
                   [card] { cmdDocumentDelete_Click(card); });
}

}  // namespace varto
