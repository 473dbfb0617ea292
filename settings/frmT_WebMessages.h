#pragma once
// The maker's help and tips pages: loaded hidden at the main window's first activation, it reads
// the list page of the maker's web service and opens the first page that the operator has not
// acknowledged; it shows itself once that page is in, and unloads unseen when there is nothing to
// show. Pages are shown as text and pictures-free HTML: no scripts run, nothing is fetched from a
// page, and its links are not followed inside the window.

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QToolButton;

namespace varto {

class frmT_WebMessages : public QWidget {
public:
    explicit frmT_WebMessages(QWidget *parent = nullptr);
    ~frmT_WebMessages() override;

    QWidget *PictureTools;
    QLabel *Image1;
    QList<QPushButton *> lblAction;  // 0 acknowledge, 1 close
    QToolButton *ImgPrevious;
    QToolButton *ImgNext;
    QTextBrowser *W;
    QListWidget *List1;

    // The page names of the list page's body into List1; their number.
    int FileNamesFromBodyToList(const QString &body);
    // Opens the first page the operator has not acknowledged; false when there is none.
    bool FirstUnseenMessageOpen();

    void lblAction_Click(int index);
    void ImgNext_Click();
    void ImgPrevious_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    // Asks for the list page (after the main window has been painted).
    void listRequest();
    // Shows the page of the selected entry.
    void navigate(int index);
    void entrySelected();
    void unload();

    QString base_;
    QString listUrl_;
    QString currentUrl_;
    QString currentName_;
    bool unloaded_ = false;
};

QWidget *WebMessagesFormCreate(QWidget *parent);

}  // namespace varto
