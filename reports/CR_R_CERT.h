#pragma once
// The attendance certificate, one a page: the institution's texts, the photo of the student, the
// title, the student, lesson and class of the enrolment, the period, the related lessons that the
// student attends (sub-report SubRepYpMau) and the director. Records: stored text 111; the
// sub-report's: stored text 112, linked by the listed enrolment (ETHSIA_ID to LINK_ID).

#include "platform/report/report.h"

#include <memory>

namespace varto {

// The objects that a print sets.
inline constexpr char kCertFirmaTexts[4][8] = {"NAME1", "NAME2", "ADDRESS", "ADEIA"};
inline constexpr char kCertTitle[] = "txtTitle";
inline constexpr char kCertDirector[] = "txtDirector";
inline constexpr char kCertPeriod[] = "txtPeriod";
inline constexpr char kCertFooter[] = "PageFooter";  // the footer section
inline constexpr char kCertPhoto[] = "PHOTO";
inline constexpr char kCertSubReport[] = "SubRepYpMau";

std::unique_ptr<platform::report::Report> CR_R_CERTCreate();

}  // namespace varto
