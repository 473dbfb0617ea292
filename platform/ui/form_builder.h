#pragma once
// Builds a form's controls as the form was designed: each control by its name, caption and place
// in twips (left, top, width, height within its container), in the order of the tab key.
//
//     frmS_Example::frmS_Example(QWidget *parent) : QDialog(parent)
//     {
//         platform::ui::FormBuilder b(this, "frmS_Example", QStringLiteral("Παράδειγμα"), 4800, 2400);
//         lblName = b.add<QLabel>("lblName", QStringLiteral("Όνομα:"), {120, 150, 1200, 285});
//         txtName = b.add<QLineEdit>("txtName", QString(), {1400, 120, 3200, 315});
//         cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {1800, 1800, 1300, 400});
//         cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {3300, 1800, 1300, 400});
//         b.enterEsc(cmdSave, cmdCancel);
//         connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
//     }
//
// Controls take the tab order in which they are added (a control that takes no focus is passed
// over). A member of a control array is added with its index. Enter presses the form's enter button
// and Esc its escape button, wherever the focus stands (a focused button takes Enter itself).

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace platform::ui {

class FormBuilder {
public:
    // Names the form, gives it its caption and its client size in twips.
    FormBuilder(QWidget *form, const char *name, const QString &caption, int widthTwips, int heightTwips);

    // A control of the form, or of a container of the form (a frame, a picture box), placed in
    // twips within its container. A caption is the control's text (a text box's starting text);
    // "" leaves the control's text alone.
    template <typename W>
    W *add(const char *name, const QString &caption, const QRect &twips, QWidget *container = nullptr)
    {
        auto *w = new W(container ? container : form_);
        place(w, name, -1, caption, twips);
        return w;
    }
    // A member of the control array `name`, with its index.
    template <typename W>
    W *add(const char *name, int index, const QString &caption, const QRect &twips, QWidget *container = nullptr)
    {
        auto *w = new W(container ? container : form_);
        place(w, name, index, caption, twips);
        return w;
    }

    // The buttons that Enter and Esc press; either may be nullptr. The enter button is the
    // default button that the form shows.
    void enterEsc(QPushButton *enter, QPushButton *escape);

private:
    void place(QWidget *control, const char *name, int index, const QString &caption, const QRect &twips);

    QWidget *form_;
    QWidget *lastInTab_ = nullptr;
};

}  // namespace platform::ui
