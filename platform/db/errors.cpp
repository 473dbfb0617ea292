/*
 * Turns the module's error numbers into Error objects with a Greek message for the user. A caller
 * gives dbError a number, the subject it concerns and optional detail; the private describe picks
 * the sentence, and dbError adds the detail and the source name. In the other direction,
 * isLockError sorts an Error by its number alone, so the wording can change without affecting it.
 * Nothing here keeps state.
 */
#include "platform/db/errors.h"

namespace platform::db {

namespace {

// The subject `s` goes in where the sentence has a %1: a path, table, field or other name,
// depending on the number. Sentences without a %1 drop it, so a caller that must show a name there
// has to pass it as detail. An empty subject is not caught and leaves empty quotes in the text.
QString describe(int number, const QString &s)
{
    // A sentence with %1 needs its .arg(s), or the user sees the marker itself; a sentence without
    // one must not have it, since Qt then warns of a missing argument.
    switch (number) {
    case err::InvalidArgument: return QStringLiteral("Μη έγκυρη τιμή ορίσματος.");
    case err::TableExists: return QStringLiteral("Ο πίνακας '%1' υπάρχει ήδη.").arg(s);
    case err::ObjectExists: return QStringLiteral("Το αντικείμενο '%1' υπάρχει ήδη.").arg(s);
    case err::NoCurrentIndex: return QStringLiteral("Η λειτουργία δεν γίνεται χωρίς τρέχον ευρετήριο.");
    case err::UpdateWithoutEdit: return QStringLiteral("Ενημέρωση χωρίς προηγούμενη προσθήκη ή επεξεργασία εγγραφής.");
    case err::NoCurrentRecord: return QStringLiteral("Δεν υπάρχει τρέχουσα εγγραφή.");
    case err::DuplicateKey:
        return QStringLiteral("Οι αλλαγές δεν έγιναν, γιατί θα έδιναν διπλή τιμή σε ευρετήριο ή πρωτεύον κλειδί "
                              "που δεν δέχεται διπλές τιμές.");
    case err::FileNotFound: return QStringLiteral("Δεν βρέθηκε το αρχείο '%1'.").arg(s);
    case err::DiskFull: return QStringLiteral("Δεν υπάρχει αρκετός χώρος στο δίσκο.");
    case err::SettingsUnreadable:
        return QStringLiteral("Δεν είναι δυνατή η ανάγνωση των ρυθμίσεων της εγκατάστασης '%1' (λείπουν ή δεν "
                              "επιτρέπεται η ανάγνωσή τους σε αυτόν τον χρήστη): χωρίς αυτές οι βάσεις δεδομένων "
                              "δεν ανοίγουν.")
            .arg(s);
    case err::ReadOnly:
        return QStringLiteral("Δεν είναι δυνατή η ενημέρωση: η βάση δεδομένων ή το αντικείμενο είναι μόνο για "
                              "ανάγνωση.");
    case err::NotValidPassword:
        return QStringLiteral("Ο κωδικός της εγκατάστασης δεν ανοίγει το αρχείο '%1' (άλλος κωδικός ή το "
                              "αρχείο δεν είναι βάση δεδομένων).")
            .arg(s);
    case err::DiskOrNetworkError: return QStringLiteral("Σφάλμα δίσκου ή δικτύου.");
    case err::InvalidPath: return QStringLiteral("Η διαδρομή '%1' δεν είναι έγκυρη.").arg(s);
    case err::CouldNotLockFile:
        return QStringLiteral("Δεν είναι δυνατό το κλείδωμα του αρχείου '%1': το χρησιμοποιεί άλλο πρόγραμμα.").arg(s);
    case err::NoPermission: return QStringLiteral("Δεν υπάρχει άδεια πρόσβασης στο αρχείο '%1'.").arg(s);
    // The subject is the name the statement uses that could not be resolved.
    case err::TooFewParameters: return QStringLiteral("Άγνωστο όνομα στην εντολή: %1.").arg(s);
    case err::SyntaxError: return QStringLiteral("Σφάλμα στην εντολή SQL.");
    case err::TableNotFound: return QStringLiteral("Δεν βρέθηκε ο πίνακας ή το ερώτημα '%1'.").arg(s);
    case err::CharactersAfterStatement: return QStringLiteral("Υπάρχουν χαρακτήρες μετά το τέλος της εντολής SQL.");
    case err::NotAValidBookmark: return QStringLiteral("Μη έγκυρος σελιδοδείκτης.");
    case err::FieldNotUpdatable: return QStringLiteral("Το πεδίο '%1' δεν μπορεί να ενημερωθεί.").arg(s);
    case err::RecordDeleted: return QStringLiteral("Η εγγραφή έχει διαγραφεί.");
    case err::DatabaseExists: return QStringLiteral("Η βάση δεδομένων '%1' υπάρχει ήδη.").arg(s);
    case err::NotSupported: return QStringLiteral("Η λειτουργία δεν υποστηρίζεται από αυτό το είδος αντικειμένου.");
    case err::Locked:
        return QStringLiteral("Δεν είναι δυνατή η ενημέρωση: τα δεδομένα είναι κλειδωμένα από άλλο χρήστη.");
    case err::ItemNotFound: return QStringLiteral("Το στοιχείο '%1' δεν βρέθηκε σε αυτή τη συλλογή.").arg(s);
    case err::NullNotAllowed: return QStringLiteral("Το πεδίο '%1' δεν μπορεί να μείνει χωρίς τιμή.").arg(s);
    case err::ValidationRule:
        return QStringLiteral("Μία ή περισσότερες τιμές δεν επιτρέπονται από κανόνα εγκυρότητας.");
    case err::ObjectClosed: return QStringLiteral("Το αντικείμενο δεν είναι πια ανοιχτό.");
    case err::ConversionError: return QStringLiteral("Σφάλμα μετατροπής τύπου δεδομένων του πεδίου '%1'.").arg(s);
    case err::UnrecognizedFormat: return QStringLiteral("Μη αναγνωρίσιμη μορφή βάσης δεδομένων '%1'.").arg(s);
    case err::NumericOverflow: return QStringLiteral("Η τιμή δεν χωράει στο αριθμητικό πεδίο '%1'.").arg(s);
    case err::NotAnIndex: return QStringLiteral("Το '%1' δεν είναι ευρετήριο αυτού του πίνακα.").arg(s);
    // A number with no case still gives a usable message, and the Error keeps that number.
    default: return QStringLiteral("Σφάλμα της βάσης δεδομένων.");
    }
}

}  // namespace

// Builds the error and returns it; raising it is up to the caller.
Error dbError(int number, const QString &subject, const QString &detail)
{
    QString d = describe(number, subject);
    // Joined with + and not through arg, so a percent sign in the detail stays as it is.
    // TableNotFound with subject "X" and detail "no such table" ends in "'X'. (no such table)";
    // without detail no empty brackets appear.
    if (!detail.isEmpty())
        d += QStringLiteral(" (") + detail + QLatin1Char(')');
    return Error(number, d, QStringLiteral("platform::db"));
}

// True for both kinds of lock failure: a write lock not obtained and a whole file that could not
// be locked. Other numbers, ReadOnly and NoPermission among them, give false.
bool isLockError(const Error &e)
{
    return e.number() == err::Locked || e.number() == err::CouldNotLockFile;
}

}  // namespace platform::db
