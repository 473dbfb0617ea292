#pragma once
// The student documents window: the Word templates of the templates folder; a click (or Enter) on
// one makes the document of the students' form's enrolment from it. The caller gives the caption,
// the folder and pattern of the list (properties "FilePath" and "FilePattern", applied when the
// window first shows) and the main query: its text in txtMainQuery and its values in the property
// "MainQueryParameters" (a list).

#include "lib/stored_sql.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace varto {

class frmS_TemplateReports : public QDialog {
public:
    explicit frmS_TemplateReports(QWidget *parent = nullptr);
    ~frmS_TemplateReports() override;

    // Controls (named as designed).
    QListWidget *flb = nullptr;
    QPlainTextEdit *txtDebug = nullptr;
    QPlainTextEdit *txtMainQuery = nullptr;
    QToolButton *imgFolder = nullptr;
    QPushButton *cmdExit = nullptr;
    QList<QLabel *> Label1;

    // The folder and pattern of the list (as the properties give them), and the main query.
    QString FilePath() const;
    QString FilePattern() const;
    BoundSql MainQuery() const;

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void flb_MouseUp();
    void imgFolder_Click();

    // Fills the list from the folder and pattern.
    void FilesList();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString chosen_;       // the template chosen last
    bool listSet_ = false;  // the folder and pattern were applied
    bool loaded_ = false;
};

// The smallest size of the window, in twips.
inline constexpr int kTemplateReportsMinWidth = 12675;
inline constexpr int kTemplateReportsMinHeight = 3000;

}  // namespace varto
