#pragma once
// The enrolment application: the school's two title lines and the logo, the main text, the
// student's enrolled lessons (records: stored text 139, one row per enrolment and charge, grouped by
// enrolment), the charges in the sub-report SubRepDebts (its records set by the caller: stored
// text 140 or 177), the personal-data declaration, the place-and-date line and the footer line.

#include "platform/report/report.h"

#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace varto {

// The objects that a print sets.
inline constexpr char kAppTitle1[] = "txtTitle1";
inline constexpr char kAppTitle2[] = "txtTitle2";
inline constexpr char kAppMainText[] = "txtMainText";
inline constexpr char kAppDeclaration[] = "txtPersonalDataDeclaration";
inline constexpr char kAppPlaceDate[] = "txtPlaceDate";
inline constexpr char kAppFooter[] = "txtFooterLine";
inline constexpr char kAppLogo[] = "imgLogo";
inline constexpr char kAppLogoSection[] = "Section2";
inline constexpr char kAppDebts[] = "SubRepDebts";

std::unique_ptr<platform::report::Report> CR_R_AitEggrCreate();

// The logo as the print finds it: the picture file and its place in twips within Section2.
struct ApplicationLogo {
    QString path;
    QRect twips;
};
// Every time Section2 is laid out the logo is hidden, then the finder is asked; a logo it gives,
// when its file is a picture, is drawn at its place. Without a finder the logo stays hidden.
void CR_R_AitEggrLogoFinder(platform::report::Report &report, std::function<std::optional<ApplicationLogo>()> finder);

}  // namespace varto
