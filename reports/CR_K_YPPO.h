#pragma once
// The teaching-staff list (A4 portrait): on every page the school's name, the director and the
// heading; then each teacher (numbered, with the father's name and the telephones) with the
// lessons taught, the title held for each and the ministry's registration. Records: one row a
// teacher's lesson (K_MASTER fields with MAUHMA, RANK, YPPO_REGIST), in teacher order. The caller
// sets the texts of the objects named below.

#include "platform/report/report.h"

#include <memory>

namespace varto {

inline constexpr char kYppoSchool[] = "txtSchool";
inline constexpr char kYppoDirector[] = "txtDirector";
inline constexpr char kYppoHeading[] = "txtHeading";

std::unique_ptr<platform::report::Report> CR_K_YPPOCreate();

}  // namespace varto
