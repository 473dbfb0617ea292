#pragma once
// The editor of the document text templates ("Διαμόρφωση παραστατικού"): the operator picks a
// document type of the current school, edits its template under a column ruler, chooses the one
// font of every document text and this computer's document printer, saves and prints a test copy.
//
// Spaces are drawn as dots by the editor, the text itself keeps them; the test print shows them
// as "·". Save replaces the file whole after an undo copy (see document_templates.h) and keeps
// the font in the rows of both the editor and the document preview. The printer choice is kept
// at once.

#include "core/invoice_print.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varto {

// The font dialog of the editor: the chosen font, or nothing when the operator cancels. Tests
// put their own; the previous one is returned.
using TemplateFontChooser = std::function<std::optional<QFont>(const QFont &initial, QWidget *parent)>;
TemplateFontChooser TemplateFontChooserSet(TemplateFontChooser chooser);

class frmT_APOD : public QDialog, public InvoicePrintForm {
public:
    explicit frmT_APOD(QWidget *parent = nullptr);

    QLabel *lblRouler = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QFrame *picBottom = nullptr;
    QGroupBox *fraFont = nullptr;
    QLabel *lblFontName = nullptr;
    QLabel *lblFontSize = nullptr;
    QPushButton *cmdFont = nullptr;
    QGroupBox *fraPrinter = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *imgLogo = nullptr;

    // The chosen document code; "" until a type has been chosen.
    QString chosenCode() const { return code_; }

    void Form_Load();
    void Form_Activate();
    void Text1_Change();
    void cmdFont_Click();
    void Combo1_Click();
    void cmdPrint_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    // InvoicePrintForm: the text as the editor shows it, spaces as "·", CR LF line ends.
    QString Text1Text() const override;
    QFont Text1Font() const override;
    void imgLogoSetPicture(const QImage &picture) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void TypeChoose();
    void RulerSet();
    void FontFrameShow();
    void layOut();

    QString code_;
    bool templateShown_ = false;
    bool loadingText_ = false;
    bool loaded_ = false, closing_ = false, choosing_ = false;
    bool pdfOnly_ = false;
    bool leftForOwnWindow_ = false;
};

}  // namespace varto
