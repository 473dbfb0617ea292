#pragma once
// The registry book: A4 landscape, the book's lines grouped by lesson in the order of their
// records (the caller's query sorts them in book order), one line section of ten fields whose
// height the caller may set, the school's header with the book's number, title and print date on
// every page, the book picture, and the sum text of the lessons at the end.
//
// The caller sets the texts below by object name, the line height through kBookLineSection,
// kBookLineFields and kBookLineBottom, and the picture (kBookPicture of section kBookPictureSection).

#include "platform/report/report.h"

#include <QStringList>
#include <memory>

namespace varto {

inline constexpr char kBookReportName[] = "CR_YPPOBook";

// Header texts.
inline constexpr char kBookProgramText[] = "txtProgram";
inline constexpr char kBookNameCopyText[] = "txtNameCopy";
inline constexpr char kBookNameText[] = "txtName1";
inline constexpr char kBookName2Text[] = "txtName2";
inline constexpr char kBookAddressText[] = "txtAddress";
inline constexpr char kBookPhonesText[] = "txtPhones";
inline constexpr char kBookLicenceText[] = "txtAdeia";
inline constexpr char kBookDirectorText[] = "txtDirector";
// Texts of the book.
inline constexpr char kBookNumberText[] = "txtBookNumber";
inline constexpr char kBookTitleText[] = "txtTitle";
inline constexpr char kBookSumText[] = "txtSumText";
inline constexpr char kBookPrintDateText[] = "txtPrintDate";
inline constexpr char kBookDatabasePathText[] = "txtDBPath";
inline constexpr char kBookTableNameText[] = "txtTableName";
// The picture, in the page header.
inline constexpr char kBookPictureSection[] = "Section5";
inline constexpr char kBookPicture[] = "picBook";
// The line section, its ten fields and the text at the foot of each line.
inline constexpr char kBookLineSection[] = "Section7";
inline constexpr char kBookLineBottom[] = "txtLineBottom";
QStringList BookLineFieldNames();

std::unique_ptr<platform::report::Report> CR_YPPOBookCreate();

}  // namespace varto
