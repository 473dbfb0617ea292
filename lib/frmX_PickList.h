#pragma once
// The generic choice list. The caller sets PickListResult to "", fills List1 with lines, places
// and sizes the window, shows it modally and reads PickListResult: the chosen line, or "" when
// the operator escaped. Each use makes a new window, so every list starts empty.
//
//     PickListResult = "";
//     frmX_PickList pick(this);
//     pick.List1->addItems(lines);
//     pick.exec();

#include <QDialog>
#include <QPointF>
#include <QString>

class QListWidget;

namespace varto {

// The chosen line of the last pick list; written only when the operator chooses or escapes.
extern QString PickListResult;

class frmX_PickList : public QDialog {
public:
    explicit frmX_PickList(QWidget *parent = nullptr);
    ~frmX_PickList() override;

    QListWidget *List1;

    void Form_Activate();
    void Form_Unload();
    void List1_KeyPress(int &KeyAscii);
    void List1_MouseUp(int Button, int Shift, QPointF pos);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose();
    void escape();

    int previousPointer_ = 0;
    bool activated_ = false;
};

}  // namespace varto
