#pragma once
// The small borderless window of the general financial picture: two dates and the print. It is
// moved by dragging its background picture or its labels.

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QPushButton;

namespace varto {

class frmO_Genika : public QDialog {
public:
    explicit frmO_Genika(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lblHeading = nullptr;
    QList<QLabel *> Label1;  // 0 "από:", 1 "μέχρι:"
    QList<QDateEdit *> DTPicker1;  // 0 from, 1 to
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEnd = nullptr;

    void cmdPrint_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();
    bool loaded_ = false;
};

}  // namespace varto
