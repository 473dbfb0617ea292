#pragma once
// The certificates window: the word processor of this computer (chosen here and remembered as its
// RTFEditor setting), the template PIS_01.RTF opened in it for editing, and the certificate of
// studies of the students' window's current student and special-lesson enrolment made from the
// template and opened in it. A borderless dialog that closes with Exit or Esc.

#include "exams/certificate.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varto {

class frmS_Pistop : public QDialog {
public:
    explicit frmS_Pistop(QWidget *parent = nullptr);

    // The average grade of an enrolment or a history line (see certificate.h).
    static Money M_GetMO(const QString &table, qint64 id) { return varto::M_GetMO(table, id); }

    // The student and enrolment that Create uses in place of the students' window's current rows
    // (set before Create).
    void setRows(const CertificateRow &student, const CertificateRow &enrolment);

    // Controls (named as designed).
    QLabel *lblHeading = nullptr;
    QPlainTextEdit *txtPath = nullptr;  // the word processor, read-only
    QPushButton *cmdWordProcessor = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdExit = nullptr;

    // Event handlers.
    void Form_Load();
    void cmdWordProcessor_Click();
    void cmdEdit_Click();
    void cmdCreate_Click();
    void cmdExit_Click();

    // The last certificate made ("" before any).
    QString LastCertificate() const { return lastCertificate_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buttonsSet();

    CertificateRow student_, enrolment_;
    bool rowsGiven_ = false;
    bool loaded_ = false;
    QString lastCertificate_;
};

}  // namespace varto
