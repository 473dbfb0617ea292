#pragma once
// The history of printed registry books, opened from the book window (its picture "Δημιουργημένα",
// and the print command of a supplementary book, which sets PickListResult to "Supplementary"
// first). Until the history is part of the program it chooses nothing, so a supplementary book
// is not started.

namespace varto {

class frmR_Book1;

void frmR_Book1HistShow(frmR_Book1 &book);

}  // namespace varto
