#pragma once
// The one-time move of a branch database's receipt numbering from the schools and the branch
// counters into the document types (MDInvoiseTypes). It runs whenever a branch is made current;
// the mark that it is done is SCHOOLS.Version22 of school 1. The scope of the receipt counter
// (the setting AR_APOD) chooses its form: "School" gives each school its own receipt type, any
// other scope moves the numbering into the branch's receipt type 1.
//
// The move runs in one write transaction of the branch database that reads the mark again first,
// so two instances making the same branch current move it once, and a failure leaves the database
// as it was. The template files of the new types are written after the commit. An undo copy of the
// branch database is made first, only when the move will change something; without it nothing
// moves and the next time tries again.

#include <QString>

namespace varto {

// The move for the current branch database, when it is not done yet.
void InvoicesUpdateToVersion22();

// The per-school form: false (nothing done) unless the scope is exactly "School". Each school
// whose trimmed name is not "*" and that has no active receipt type ('11.2', income) of its own
// gets a copy of type 1 with its own prefixes, its last receipt number, its own logo and its
// template text in "APY_<SCHOOL_ID>.txt", and is marked; the shared receipt type (SchoolID 0) is
// switched off.
bool V22InvoicePerSchool();

// The branch form: false (nothing done) when the scope is "School". Type 1 takes school 1's
// prefixes, the last receipt number of the counter's own scope (the common database's counter for
// "Global", the branch's otherwise), the logo, and the template text in
// "APY_AllSchool_<branch> .txt"; type 8 takes the logo; school 1 is marked.
bool V22InvoicePerBranch();

}  // namespace varto
