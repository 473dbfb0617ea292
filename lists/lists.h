#pragma once
// What other parts of the program may call of the student lists.

class QWidget;
class QDialog;

namespace varto {

// The criteria form of the student lists, new at every opening, with "Κατάλογος" chosen. The main
// window shows it modally from its lists command (which checks operation 10 first).
QDialog *StudentListsFormCreate(QWidget *parent);

// Chooses an output of the form before it is shown (as a click on that option would): the SMS
// window chooses 5, "Αποστολή SMS", and then shows the form.
void StudentListsOutputChoose(QDialog *form, int output);

}  // namespace varto
