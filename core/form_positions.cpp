/*
 * Keeps window places and control fonts in the common database and applies them again.
 * FormPositionKeep finds the row of this form and operator and passes it to savePlace or
 * restorePlace; places are stored in twips and turned into pixels for the frame at hand. The font
 * functions share SYSTEM_Fonts: FontStore changes one row, while FormApplyFonts reads the whole
 * table and leaves the matching to FormApplyFontRows.
 */
#include "core/form_positions.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_window.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/twips.h"

#include <QFontInfo>
#include <QWidget>
#include <algorithm>

namespace varto {

namespace ui = platform::ui;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// Fills the caller's variable only while it is empty, so a caller that reuses it stays with the
// first path even if the working state changes later.
QString commonDbPathInto(QString &dbPath)
{
    if (dbPath.isEmpty())
        dbPath = State().CommonDBPath;
    return dbPath;
}

// ifNull lets a caller tell a missing value from a stored 0.
int wholeOf(const Variant &v, int ifNull = 0)
{
    return v.isNull() || v.isEmpty() ? ifNull : int(v.toInt());
}

void savePlace(QWidget *frame, Recordset &rs, const QString &name, const QString &user)
{
    // The recordset holds only rows of this form and operator, so a first save adds a row and
    // later saves overwrite it.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        rs.edit();
    } else {
        rs.addNew();
    }
    // The position comes from the outer rectangle but the size from the inner one; restorePlace
    // relies on this pairing when it adds the frame's thickness back.
    const QRect outer = frame->frameGeometry();
    rs.setValue(QStringLiteral("Name"), name);
    rs.setValue(QStringLiteral("User"), user);
    rs.setValue(QStringLiteral("Top"), std::max(0, ui::pixelsToTwipsY(outer.top(), frame)));
    rs.setValue(QStringLiteral("Left"), std::max(0, ui::pixelsToTwipsX(outer.left(), frame)));
    rs.setValue(QStringLiteral("Width"), ui::pixelsToTwipsX(frame->width(), frame));
    rs.setValue(QStringLiteral("Height"), ui::pixelsToTwipsY(frame->height(), frame));
    rs.setValue(QStringLiteral("WindowState"), ui::formWindowState(frame));
    rs.setValue(QStringLiteral("BorderStyle"), ui::formBorderStyle(frame));
    rs.update();
}

void restorePlace(QWidget *form, QWidget *frame, Recordset &rs)
{
    // Nothing was kept yet. A window that opens maximised or minimised is not centred, as its
    // place is not its own then.
    if (rs.recordCount() == 0) {
        if (ui::formWindowState(frame) == ui::kWindowNormal)
            FormCenter(form, true, true);
        return;
    }
    rs.moveFirst();
    // Place, size and border style are only set on a normal window; the kept state is set below in
    // either case.
    if (ui::formWindowState(frame) == ui::kWindowNormal) {
        const int top = std::max(0, wholeOf(rs.value(QStringLiteral("Top"))));
        const int left = std::max(0, wholeOf(rs.value(QStringLiteral("Left"))));
        const int width = ui::twipsToPixelsX(wholeOf(rs.value(QStringLiteral("Width"))), frame);
        const int height = ui::twipsToPixelsY(wholeOf(rs.value(QStringLiteral("Height"))), frame);
        // The frame around the inner size is known once the window has been shown.
        const int frameW = frame->frameGeometry().width() - frame->width();
        const int frameH = frame->frameGeometry().height() - frame->height();
        // A place kept on a larger or another screen must not open the window where the operator
        // cannot reach it.
        const QRect onScreen = ui::pullOntoScreens(
            QRect(ui::twipsToPixelsX(left, frame), ui::twipsToPixelsY(top, frame), width + frameW, height + frameH),
            ui::screenAreas());
        // The outer rectangle was fitted, so the frame is taken off again: an inner width of 400
        // with a frame of 10 is fitted as 410 and resized to 400. At least 1 pixel remains, also
        // when the kept sizes are null and count as 0.
        frame->move(onScreen.topLeft());
        frame->resize(std::max(1, onScreen.width() - frameW), std::max(1, onScreen.height() - frameH));
        // A row without a border style leaves the window's present one.
        ui::setFormBorderStyle(frame, wholeOf(rs.value(QStringLiteral("BorderStyle")), ui::formBorderStyle(frame)));
    }
    // The state comes last, so a window that is to be maximised has received its normal place
    // first.
    ui::setFormWindowState(frame, wholeOf(rs.value(QStringLiteral("WindowState"))));
}

}  // namespace

void FormPositionKeep(QWidget *form, bool save)
{
    if (!form || ui::isMdiChild(form))
        return;
    QWidget *frame = ui::formFrame(form);
    // A minimised window says nothing of where the operator wants it: the kept place stays.
    if (save && ui::formWindowState(frame) == ui::kWindowMinimized)
        return;
    // The object name is the key of the row: a form that is renamed no longer finds its kept
    // places.
    const QString name = form->objectName();
    // Upper case for saving and for reading, so a user name typed in another case finds the same
    // row.
    const QString user = TextUpper(State().CurrentUserName);
    Database db = OpenDB(State().CommonDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM FORMS WHERE Name = ? AND User = ?"),
                                    RecordsetType::Dynaset, {name, user});
    if (save)
        savePlace(frame, rs, name, user);
    else
        restorePlace(form, frame, rs);
    rs.close();
    db.close();
}

void FontStore(const QString &objectName, QWidget *control, QString &dbPath)
{
    Database db = OpenDB(commonDbPathInto(dbPath), false, false);
    // Form and control names are matched without regard to case, as the fonts are applied.
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM SYSTEM_Fonts WHERE TRIM(OBJECT_NAME) = ? COLLATE NOCASE"),
                         RecordsetType::Dynaset, {TextTrim(objectName)});
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        // Without the lock nothing is written and the row keeps its earlier font.
        if (LockEdit(rs, true)) {
            const QFont f = control->font();
            rs.setValue(QStringLiteral("fName"), f.family());
            // Qt gives -1 as the point size of a font that was set in pixels; QFontInfo then
            // supplies the size in points.
            rs.setValue(QStringLiteral("fSize"), f.pointSizeF() > 0 ? f.pointSizeF() : QFontInfo(f).pointSizeF());
            rs.setValue(QStringLiteral("fBold"), f.bold());
            rs.setValue(QStringLiteral("fItalic"), f.italic());
            rs.setValue(QStringLiteral("fUnderline"), f.underline());
            rs.setValue(QStringLiteral("fStrike"), f.strikeOut());
            rs.setValue(QStringLiteral("fWeight"), int(f.weight()));
            rs.setValue(QStringLiteral("fCharset"), 161);  // Greek, whatever script the font names
            rs.update();
        }
    }
    rs.close();
    db.close();
}

void FormApplyFonts(QWidget *form, QString &dbPath)
{
    Database db = OpenDB(commonDbPathInto(dbPath), false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SYSTEM_Fonts"), RecordsetType::Snapshot);
    // The rows are copied out so that the database is closed before any control is touched.
    QList<FontRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        FontRow r;
        r.OBJECT_NAME = NullToDefault(rs.value(QStringLiteral("OBJECT_NAME"))).toString();
        r.fName = NullToDefault(rs.value(QStringLiteral("fName"))).toString();
        r.fSize = NullToDefault(rs.value(QStringLiteral("fSize"))).toDouble();
        r.fBold = NullToDefault(rs.value(QStringLiteral("fBold"))).toBool();
        r.fItalic = NullToDefault(rs.value(QStringLiteral("fItalic"))).toBool();
        r.fUnderline = NullToDefault(rs.value(QStringLiteral("fUnderline"))).toBool();
        r.fStrike = NullToDefault(rs.value(QStringLiteral("fStrike"))).toBool();
        r.fWeight = wholeOf(rs.value(QStringLiteral("fWeight")));
        // -1 marks a missing charset, since 0 is itself a valid one.
        r.fCharset = wholeOf(rs.value(QStringLiteral("fCharset")), -1);
        rows << r;
    }
    rs.close();
    db.close();
    FormApplyFontRows(form, rows);
}

}  // namespace varto
