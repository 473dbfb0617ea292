-- The message catalogue: the texts the main program shows by number. "^" starts a new line;
-- "/&0/", "/&1/", ... are filled with the caller's values.

-- Login: the typed code belongs to no operator.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (7, 'Ο κωδικός που πληκτρολογήσατε δεν αντιστοιχεί σε χειριστή.^Δοκιμάστε ξανά.');
-- Document printing failed (the error details come first).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (17, 'Η εκτύπωση του παραστατικού δεν ολοκληρώθηκε. Ελέγξτε τον εκτυπωτή αποδείξεων.');
-- Follows message 17 in the document preview: the document itself is saved.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (18, 'Το παραστατικό έχει καταχωρηθεί· μπορείτε να το εκτυπώσετε ξανά από την επανεκτύπωση παραστατικών.');
-- A lesson with paid or open charges cannot be destroyed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (19, 'Το μάθημα έχει χρεώσεις με εισπράξεις ή ανεξόφλητες χρεώσεις και δεν μπορεί να σβηστεί.');
-- New school year offered at start-up: question (82) and its title with the ending year (83).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (82, 'Συμπληρώθηκε ένας χρόνος από την έναρξη του σχολικού έτους.^Να γίνει τώρα η μετάβαση στο νέο σχολικό έτος;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (83, 'Λήξη σχολικού έτους /&0/');
-- New school year: first confirmation (title 84, text 85) and second confirmation (text 86, title 87).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (84, 'Νέο σχολικό έτος');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (85, 'Κάθε ενεργό παράρτημα θα αρχειοθετηθεί και θα περάσει στο νέο σχολικό έτος.^Βεβαιωθείτε ότι κανείς άλλος δεν εργάζεται στο πρόγραμμα.^Να συνεχίσω;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (86, 'Η μετάβαση στο νέο σχολικό έτος δεν αναιρείται.^Είστε βέβαιοι ότι θέλετε να συνεχίσετε;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (87, 'Τελική επιβεβαίωση');
-- First use: the start date of the school year.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (101, 'Πληκτρολογήστε την ημερομηνία έναρξης του τρέχοντος σχολικού έτους (ηη/μμ/εεεε).');
-- Wait texts: database compaction (102), new school year (103).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (102, 'Αναδιάταξη της βάσης δεδομένων. Παρακαλώ περιμένετε...');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (103, 'Μετάβαση στο νέο σχολικό έτος. Παρακαλώ περιμένετε...');
-- No printer is installed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (111, 'Δεν βρέθηκε εγκατεστημένος εκτυπωτής.');
-- Examined students: prompts for the period (118, 120) and the report titles (119, 139).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (118, 'Από ημερομηνία (ηη/μμ/εεεε):');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (119, 'Εξετασθέντες στα ειδικά μαθήματα');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (120, 'Μέχρι και ημερομηνία (ηη/μμ/εεεε):');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (139, 'Εξετασθέντες στα γενικά μαθήματα');
-- Start-up refused while another instance works on the whole data folder (130, then 131).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (130, 'Εκτελείται σε άλλο σταθμό εργασία στο σύνολο των δεδομένων (νέο σχολικό έτος ή τερματισμός του προγράμματος).');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (131, 'Το πρόγραμμα θα τερματιστεί. Δοκιμάστε ξανά σε λίγα λεπτά.');
-- The printer did not take the page settings listed in /&0/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (132, 'Ο εκτυπωτής δεν δέχτηκε τις ρυθμίσεις σελίδας: /&0/^Η εκτύπωση θα συνεχιστεί.');
-- Start-up waits while another instance closes and scrambles the enrolment links.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (142, 'Το πρόγραμμα τερματίζεται σε άλλο σταθμό.^Περιμένετε λίγο και πατήστε OK.');
-- The copy of the databases at exit failed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (146, 'Απέτυχε η αντιγραφή ασφαλείας των βάσεων δεδομένων κατά τον τερματισμό.');
-- The branch has no student set.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (210, 'Δεν υπάρχουν σύνολα (Sets) στο τρέχον παράρτημα.');
-- Rights check refused: operation number (/&0/), its group and name (/&1/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (236, 'Δεν έχετε δικαίωμα για την εργασία /&0/:^/&1/');
-- Cash book: send every waiting document to myDATA (Retry sends, Cancel does not); 300 is its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (299, 'Να σταλούν τώρα στο myDATA όλα τα παραστατικά που εκκρεμούν;^(Επανάληψη: αποστολή, Άκυρο: καμία αποστολή)');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (300, 'Εκκρεμεί αποστολή στο myDATA');
-- A data subfolder could not be created (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (317, 'Δεν ήταν δυνατή η δημιουργία του φακέλου:^/&0/');
-- A student's document folder could not take the student's new name (/&0/: the new name, /&1/: the folder kept).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1000, 'Ο φάκελος εγγράφων του σπουδαστή δεν πήρε το νέο όνομα^/&0/^(ίσως είναι ανοιχτό κάποιο αρχείο του). Χρησιμοποιείται με το παλιό του όνομα:^/&1/');
-- E-mail package not sent: a file of the e-mail program is missing or unreadable (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1001, 'Το e-mail δεν στάλθηκε: λείπει ή δεν διαβάζεται το αρχείο^/&0/');
-- E-mail package not sent: no student has the number (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1002, 'Το e-mail δεν στάλθηκε: δεν υπάρχει σπουδαστής με Α.Γ.Μ. /&0/.');
-- E-mail package not sent: the query of an SQL file failed (/&0/: the file, /&1/: error number and description).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1003, 'Το e-mail δεν στάλθηκε: το ερώτημα του αρχείου /&0/ δεν εκτελέστηκε.^/&1/');
-- E-mail package not sent: an SQL file holds something other than one SELECT (/&0/: the file).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1004, 'Το e-mail δεν στάλθηκε: το αρχείο /&0/ πρέπει να έχει ένα μόνο ερώτημα SELECT.');
-- E-mail package not sent: the package file could not be written (/&0/: the folder).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1005, 'Το e-mail δεν στάλθηκε: δεν ήταν δυνατή η εγγραφή του αρχείου αποστολής στον φάκελο^/&0/');
-- E-mail package not sent: too long for the e-mail program (/&0/: its size, /&1/: the limit, /&2/: the package file).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1006, 'Το e-mail δεν στάλθηκε: το κείμενό του (/&0/ bytes) ξεπερνά το όριο των /&1/ bytes που δέχεται το πρόγραμμα αποστολής.^Το αρχείο έμεινε στον φάκελο:^/&2/');
-- The e-mail program could not be started (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1007, 'Το e-mail δεν στάλθηκε: δεν ήταν δυνατή η εκκίνηση του προγράμματος αποστολής^/&0/');
-- New school year refused: another instance of the program runs on the data folder.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1008, 'Η μετάβαση στο νέο σχολικό έτος γίνεται μόνο όταν το πρόγραμμα δεν εκτελείται σε κανέναν άλλο σταθμό.^Κλείστε το πρόγραμμα στους άλλους σταθμούς. Η μετάβαση θα προταθεί ξανά στην επόμενη εκκίνηση.');
-- New school year not finished: the branches that failed (/&0/) stayed as they were.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1009, 'Η μετάβαση στο νέο σχολικό έτος δεν ολοκληρώθηκε για τα παραρτήματα: /&0/^Τα παραρτήματα αυτά έμειναν όπως ήταν. Η μετάβαση θα προταθεί ξανά στην επόμενη εκκίνηση.');
-- A main-window command whose window or report is not part of this version yet (/&0/: its name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1010, 'Το παράθυρο «/&0/» δεν υπάρχει ακόμη στο πρόγραμμα.');
-- A time that is not "hh:mm" (hours 0 to 23, minutes 0 to 59).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (15, 'Η ώρα δεν είναι σωστή.^Γράψτε την ώρα σε μορφή ωω:λλ, για παράδειγμα 09:30.');
-- An amount with characters other than digits, "." and one ",".
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (32, 'Το ποσόν δεν είναι σωστό.^Γράψτε μόνο ψηφία και το πολύ ένα κόμμα για τα δεκαδικά.');
-- The teachers' window: the question before a teacher is deleted (22) and its title (23, /&0/ the name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (22, 'Να διαγραφεί ο καθηγητής;^Μαζί του διαγράφονται τα μαθήματά του, οι μειώσεις και τα επιπλέον του.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (23, 'Διαγραφή καθηγητή: /&0/');
-- A teacher (/&0/ the name) that /&1/ enrolments or groups still name is not deleted.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (24, 'Ο καθηγητής /&0/ δεν μπορεί να διαγραφεί.^Υπάρχουν /&1/ εγγραφές μαθητών ή ομάδες που αναφέρονται σε αυτόν.');
-- A lesson (/&0/ its name) that /&1/ enrolments still name is not deleted.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (25, 'Το μάθημα /&0/ δεν μπορεί να διαγραφεί.^Υπάρχουν /&1/ εγγραφές μαθητών σε αυτό.');
-- The question before a teacher's lesson is deleted (26) and its title (27, /&0/ the lesson).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (26, 'Να διαγραφεί το μάθημα από τα μαθήματα του καθηγητή;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (27, 'Διαγραφή μαθήματος: /&0/');
-- The question before a reduction or bonus is deleted (28) and its title (29, /&0/ "Μείωσης" or "Επιπλέον").
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (28, 'Να διαγραφεί η γραμμή που έχετε επιλέξει;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (29, 'Διαγραφή γραμμής /&0/');
-- The teacher's card was saved by another operator while this one was open: nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1011, 'Τα στοιχεία του καθηγητή άλλαξαν από άλλο χρήστη αφού ανοίξατε την καρτέλα.^Δεν αποθηκεύτηκε τίποτα. Πατήστε Άκυρο και ανοίξτε ξανά την καρτέλα για να δείτε τα νέα στοιχεία.');
-- The teacher of an open card is no longer in the database (removed for good elsewhere).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1012, 'Ο καθηγητής δεν υπάρχει πια στο αρχείο· ίσως αφαιρέθηκε οριστικά από άλλο χρήστη.^Η καρτέλα κλείνει χωρίς αποθήκευση.');
-- A date typed into a list that is not a date of the calendar (dd/mm/yyyy).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1013, 'Η ημερομηνία δεν είναι σωστή.^Γράψτε την ημερομηνία σε μορφή ηη/μμ/εεεε.');
-- Login: the operator of the typed code has no role (or a role that no longer exists).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1014, 'Ο χειριστής δεν έχει ρόλο και δεν μπορεί να εισέλθει στο πρόγραμμα.^Ζητήστε από τον διαχειριστή να του ορίσει ρόλο.');

-- A document to be printed by the program under a document type without numbering (/&0/: the type's code).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1300, 'Ο τύπος παραστατικού «/&0/» δεν έχει αρίθμηση: το πρόγραμμα δεν εκδίδει παραστατικά του χωρίς αριθμό.^Εκδώστε το χειρόγραφο ή ορίστε αρίθμηση στον τύπο. Δεν καταχωρήθηκε τίποτε.');
-- A handwritten income document whose number another valid income document of the series carries (/&0/: the number, /&1/: the series).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1301, 'Ο αριθμός /&0/ της σειράς «/&1/» υπάρχει ήδη σε παραστατικό εσόδων που δεν έχει ακυρωθεί.^Ελέγξτε τον αριθμό του χειρόγραφου. Δεν καταχωρήθηκε τίποτε.');
-- The current school has no value in the series of its document numbering (/&0/: the field).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1302, 'Η σχολή δεν έχει σειρά παραστατικών (/&0/) και το παραστατικό δεν μπορεί να αριθμηθεί.^Ορίστε τη σειρά στα στοιχεία της σχολής. Δεν καταχωρήθηκε τίποτε.');

-- The absence and bonus dialog: the list's text is not one of its lessons or groups.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (39, 'Δεν έχετε επιλέξει μάθημα ή ομάδα.^Επιλέξτε ένα μάθημα ή μία ομάδα από τον κατάλογο.');
-- A teacher's lesson, absence or bonus saved by another operator while its dialog was open: nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1040, 'Τα στοιχεία άλλαξαν από άλλο χρήστη αφού ανοίξατε το παράθυρο.^Δεν αποθηκεύτηκε τίποτα. Πατήστε Άκυρο και ανοίξτε το ξανά για να δείτε τα νέα στοιχεία.');
-- The teacher's lesson, absence or bonus of an open dialog is no longer in the database (removed for good elsewhere).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1041, 'Η εγγραφή δεν υπάρχει πια στο αρχείο· ίσως αφαιρέθηκε οριστικά από άλλο χρήστη.^Το παράθυρο κλείνει χωρίς αποθήκευση.');
-- Student sets window: deleting a set (/&0/ its name), the question and its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (205, 'Να σβηστεί το σύνολο «/&0/»;^Το σύνολο και η λίστα των σπουδαστών του δεν θα εμφανίζονται πια.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (206, 'Διαγραφή του συνόλου /&0/');
-- Deleting every set of the branch, the question and its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (207, 'Να σβηστούν ΟΛΑ τα σύνολα του τρέχοντος παραρτήματος;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (208, 'Διαγραφή όλων των συνόλων');
-- No set is left: the sets window closes.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (209, 'Δεν έχει μείνει κανένα σύνολο στο τρέχον παράρτημα.');
-- Removing a member (/&0/ the student's name, /&1/ the set's name), the question and its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (211, 'Να αφαιρεθεί ο σπουδαστής «/&0/» από το σύνολο «/&1/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (212, 'Αφαίρεση του σπουδαστή /&0/');
-- Removing every member of a set (/&0/ its name), the question and its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (213, 'Να αφαιρεθούν ΟΛΟΙ οι σπουδαστές από το σύνολο «/&0/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (214, 'Αφαίρεση όλων των σπουδαστών');
-- Follows the add-on's own description of what it does, in the question before it starts.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (215, '^^Να ξεκινήσει η εφαρμογή για το επιλεγμένο σύνολο;');
-- Add-on start refused: a folder or program name of the description that is not one plain name
-- (/&0/ the name as written).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1620, 'Το όνομα «/&0/» στην περιγραφή της εφαρμογής δεν είναι απλό όνομα φακέλου ή αρχείου.');
-- Add-on start refused: the program file is missing (/&0/ its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1621, 'Δεν βρέθηκε το πρόγραμμα της εφαρμογής: /&0/');
-- Add-on start refused: the program lies outside the add-on folder or cannot be run (/&0/ its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1622, 'Το πρόγραμμα της εφαρμογής δεν βρίσκεται στο φάκελο ACTIONS ή δεν είναι εκτελέσιμο αρχείο: /&0/');
-- Add-on start failed in the system (/&0/ the program's path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1623, 'Το σύστημα δεν ξεκίνησε το πρόγραμμα της εφαρμογής: /&0/');

-- Student lists: a run asked for without any criterion lit.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (48, 'Δεν έχετε ενεργοποιήσει κανένα κριτήριο.^Πατήστε τη λυχνία δίπλα σε ένα τουλάχιστον κριτήριο και δοκιμάστε ξανά.');
-- Student lists: no candidate rows at all.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (51, 'Δεν βρέθηκαν εγγραφές μαθητών για επιλογή.');
-- Student lists: appended to the criteria description when the operator stops a run.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (67, '^Η επιλογή διακόπηκε από τον χρήστη πριν ελεγχθούν όλες οι εγγραφές.');
-- Student lists: title of the box that shows the criteria after a stop.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (68, 'Κριτήρια επιλογής');
-- Student lists, certificates: lessons of passing enrolments that LESSONS lacks (/&0/: their ids).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1080, 'Δεν βρέθηκαν στον πίνακα των μαθημάτων τα μαθήματα με κωδικό: /&0/.^Τα ενδεικτικά αυτών των εγγραφών θα βγουν χωρίς συναφή μαθήματα.');
-- Registry book: the build gave no line, so nothing was printed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (47, 'Δεν βρέθηκαν μαθητές για το μαθητολόγιο με τα κριτήρια που δώσατε.^Δεν εκτυπώθηκε τίποτε.');
-- Registry book: an enrolment without a class stops the build (/&0/ the lesson, /&1/ the
-- enrolment id, "-" and the surname).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (147, 'Η εγγραφή στο μάθημα «/&0/» δεν έχει τάξη: /&1/^Ορίστε την τάξη της εγγραφής και ξαναδοκιμάστε. Δεν δημιουργήθηκε μαθητολόγιο.');
-- Registry book: no registry-book database, or no main book that a supplementary book may complete.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (256, 'Δεν υπάρχει κύριο μαθητολόγιο του σχολικού έτους για να συμπληρωθεί.^Εκτυπώστε πρώτα το κύριο μαθητολόγιο.');
-- Registry book: the main book of the semester is printed already (/&0/ the semester "A" or "B",
-- /&1/ the school year, /&2/ the school's name or "Όλες").
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (258, 'Το κύριο μαθητολόγιο του εξαμήνου /&0/ του σχολικού έτους /&1/ (σχολή: /&2/) έχει ήδη εκτυπωθεί.^Για επανεκτύπωση ανοίξτε τα δημιουργημένα μαθητολόγια.');


-- The various-settings window: operators and their codes.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (237, 'Ο νέος κωδικός σας καταχωρήθηκε.^Θα τον πληκτρολογείτε από την επόμενη είσοδό σας στο πρόγραμμα.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (238, 'Διαγραφή χειριστή');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (239, 'Να διαγραφεί ο χειριστής «/&0/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (240, 'Ο νέος χειριστής καταχωρήθηκε.^Αλλάξτε το όνομά του στον πίνακα και ορίστε τον ρόλο του.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (241, 'Πληκτρολογήστε τον κωδικό του χειριστή (έως 10 χαρακτήρες):');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (242, 'Χειριστές');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (243, 'Δεν δόθηκε τιμή. Δεν έγινε καμία αλλαγή.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (244, 'Ο κωδικός δεν μπορεί να έχει περισσότερους από 10 χαρακτήρες. Δεν έγινε καμία αλλαγή.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (245, 'Το όνομα δεν μπορεί να έχει περισσότερους από 50 χαρακτήρες. Δεν έγινε καμία αλλαγή.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (246, 'Πληκτρολογήστε το όνομα του χειριστή:');
-- The code typed is already another operator's (or a built-in one): the login could not tell them apart.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1600, 'Ο κωδικός αυτός χρησιμοποιείται ήδη. Δώστε άλλον κωδικό. Δεν έγινε καμία αλλαγή.');
-- The operator tries to delete himself.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1601, 'Δεν μπορείτε να διαγράψετε τον εαυτό σας.');
-- The operator to delete is the last administrator in the list.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1602, 'Ο χειριστής «/&0/» είναι ο τελευταίος διαχειριστής και δεν μπορεί να διαγραφεί.');
-- A setting's value that its type cannot read (/&0/ the setting, /&1/ the form expected).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1603, 'Η τιμή της μεταβλητής /&0/ πρέπει να είναι /&1/.^Η προηγούμενη τιμή παραμένει.');

-- The payment dialog: a charge clicked while the amount box is empty.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (33, 'Γράψτε πρώτα το ποσόν που εισπράττετε.^Μετά επιλέξτε τη χρέωση που εξοφλεί.');
-- The payment dialog: a handwritten document without a number of digits only.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (309, 'Γράψτε τον αριθμό της χειρόγραφης απόδειξης (μόνο ψηφία).');
-- A payment save: a charge owes now less than it is given (another desk paid it meanwhile); /&0/ the charge, /&1/ what it owes now, /&2/ what it was given.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1303, 'Η χρέωση «/&0/» οφείλει τώρα /&1/ και δεν μπορεί να δεχτεί /&2/: ίσως εξοφλήθηκε στο μεταξύ από άλλο σταθμό.^Κλείστε το παράθυρο και ξεκινήστε την είσπραξη από την αρχή. Δεν καταχωρήθηκε τίποτε.');
-- A payment save without an amount given to any charge, or with a total of 0 or less.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1304, 'Δεν έχει δοθεί ποσόν σε καμία χρέωση (ή το σύνολο δεν είναι θετικό).^Δεν καταχωρήθηκε τίποτε.');



-- An enrolment that a history line or a charge is made for is missing (/&0/: its ETHSIA_ID).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (4, 'Δεν βρέθηκε η εγγραφή μαθήματος με αριθμό /&0/.^Δεν καταχωρήθηκε τίποτε.');
-- A lesson that related lessons or a charge are looked up for is missing (/&0/: its name or number).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (5, 'Δεν βρέθηκε το μάθημα «/&0/».^Δεν καταχωρήθηκε τίποτε.');
-- No enrolment has the period number whose registration line is refreshed (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1015, 'Δεν βρέθηκε εγγραφή μαθήματος με αριθμό περιόδου /&0/.^Δεν καταχωρήθηκε τίποτε.');
-- The enrolment period (/&0/) has no registration line in the history.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1016, 'Η περίοδος εγγραφής /&0/ δεν έχει γραμμή εγγραφής στο ιστορικό.^Δεν καταχωρήθηκε τίποτε.');
-- A line of a debt scenario (/&0/: TEMPL_DEBT_ID, /&1/: its reason) has a due day and month (/&2/)
-- that is empty or no "dd/mm": the scenario makes no charge.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1017, 'Η γραμμή /&0/ («/&1/») του σεναρίου χρεώσεων έχει ημερομηνία «/&2/» που δεν είναι ημέρα και μήνας (ηη/μμ).^Διορθώστε το σενάριο. Δεν δημιουργήθηκε καμία χρέωση.');
-- The rows of an enrolment or a student are marked in a table that this is not meant for (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1018, 'Ο πίνακας «/&0/» δεν δέχεται μαζική σήμανση εγγραφών.');

-- The examination committee offered in a new degree title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (125, 'Πρόεδρος, Μέλος, Μέλος');
-- The question before a degree title is deleted.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (126, 'Να διαγραφεί ο τίτλος σπουδών;');
-- No program opens the degree title's Word template.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (127, 'Δεν βρέθηκε πρόγραμμα που ανοίγει έγγραφα Word σε αυτόν τον υπολογιστή.^Εγκαταστήστε έναν επεξεργαστή κειμένου και ορίστε τον για τα έγγραφα Word.');
-- The Word template of a kind of degree title is missing from REPORTS (/&0/: its file name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (128, 'Δεν βρέθηκε το πρότυπο /&0/ του τίτλου σπουδών στον φάκελο REPORTS.');
-- A box of the degree title's details is empty, or no kind of title is chosen.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (148, 'Υπάρχουν κενά πεδία.^Συμπληρώστε όλα τα στοιχεία του τίτλου και επιλέξτε το είδος του. Δεν καταχωρήθηκε τίποτε.');
-- A new degree title asked for while the student has no enrolment chosen.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1100, 'Ο σπουδαστής δεν έχει επιλεγμένο ειδικό μάθημα.^Επιλέξτε το μάθημα του τίτλου στην καρτέλα. Δεν δημιουργήθηκε τίτλος.');
-- A value of a degree title could not be found (/&0/: what was looked for).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1101, 'Δεν βρέθηκε /&0/.^Δεν καταχωρήθηκε τίποτε.');
-- A degree title that another computer changed or holds open.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1102, 'Ο τίτλος σπουδών άλλαξε ή χρησιμοποιείται από άλλο υπολογιστή.^Δεν καταχωρήθηκε τίποτε. Κλείστε και ανοίξτε ξανά τη φόρμα για να δείτε τα τρέχοντα στοιχεία.');
-- Debt editor: a change to the later instalments could not be carried over; nothing of it was made.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (21, 'Η αλλαγή δεν μεταφέρθηκε στις επόμενες δόσεις (λείπει ή δεν είναι έγκυρη μια ημερομηνία, η μέρα δεν υπάρχει σε κάποιον μήνα ή λείπει το σενάριο χρεώσεων).^Οι επόμενες δόσεις δεν άλλαξαν.');
-- Debt editor: Cancel asks before the changes are dropped.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (266, 'Να ακυρωθούν όλες οι αλλαγές που κάνατε στις χρεώσεις;');
-- A charge that is in a money-order list cannot be changed (/&0/: its reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (298, 'Η χρέωση «/&0/» έχει σταλεί σε Χρηματικό Κατάλογο.^Δεν μπορεί να αλλάξει.');
-- A charge with an automatically made cash line cannot be changed (/&0/: its reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (301, 'Η χρέωση «/&0/» έχει εισπραχθεί με αυτόματη κίνηση ταμείου.^Δεν μπορεί να αλλάξει.');
-- A refunded charge cannot be changed (/&0/: its reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (315, 'Για τη χρέωση «/&0/» έχει γίνει επιστροφή χρημάτων.^Δεν μπορεί να αλλάξει.');
-- A change would leave a charge with more paid than its net amount.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (316, 'Η είσπραξη της χρέωσης είναι μεγαλύτερη από το καθαρό ποσό της (χρέωση μείον έκπτωση).^Η αλλαγή δεν έγινε.');
-- Debt editor: the later charges that kept their value when a change was carried over (/&0/: their reasons, one a line).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1019, 'Οι παρακάτω χρεώσεις δεν μπορούν να αλλάξουν και κράτησαν την τιμή τους:^/&0/');
-- Debt editor: a teacher's share worked out from a percentage does not fit its field (/&0/: the amount).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1020, 'Η αμοιβή καθηγητή /&0/ ξεπερνά τους 8 χαρακτήρες του πεδίου.^Η αλλαγή δεν έγινε.');
-- Debt editor: at OK a changed charge was found sent, paid or refunded meanwhile (/&0/: its reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1021, 'Η χρέωση «/&0/» στάλθηκε σε Χρηματικό Κατάλογο, εισπράχθηκε ή επιστράφηκε από άλλον υπολογιστή όσο ήταν ανοιχτή η διόρθωση.^Δεν καταχωρήθηκε καμία αλλαγή.');
-- Debt editor: a charge needs a valid due date.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1022, 'Η ημερομηνία χρέωσης λείπει ή δεν είναι έγκυρη (ηη/μμ/εεεε).^Η αλλαγή δεν έγινε.');
-- Debt editor: a typed amount or discount is no number (/&0/: the text).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1023, 'Η τιμή «/&0/» δεν είναι αριθμός.^Η αλλαγή δεν έγινε.');
-- Debt editor: at OK a charge of the list no longer exists (/&0/: its number).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1024, 'Η χρέωση με αριθμό /&0/ σβήστηκε από άλλον υπολογιστή όσο ήταν ανοιχτή η διόρθωση.^Δεν καταχωρήθηκε καμία αλλαγή.');
-- The preview's question before a document text is printed again from the same showing.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (153, 'Το παραστατικό έχει ήδη εκτυπωθεί από αυτό το παράθυρο.^Να εκτυπωθεί ξανά;');
-- A document that was saved but whose text could not be built or printed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1330, 'Το παραστατικό /&0/ καταχωρήθηκε, αλλά η εκτύπωσή του απέτυχε:^/&1/^Μην το εκδώσετε ξανά: μπορείτε να το επανεκτυπώσετε από το ταμείο.');
-- A template with fewer line patterns than the document has lines.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1331, 'Το υπόδειγμα του παραστατικού δεν έχει θέση για /&0/ από τις γραμμές του, που δεν εμφανίζονται στο κείμενο.^Συμπληρώστε τις στο κείμενο πριν την εκτύπωση ή προσθέστε γραμμές στο υπόδειγμα.');
-- Said after the printer's own error when a document text did not print.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1332, 'Το παραστατικό δεν εκτυπώθηκε. Ελέγξτε τον εκτυπωτή και πατήστε ξανά «Εκτύπωση».');

-- Groups and categories of students: the dialog, the groups window, the timetable and the members.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (10, 'Να αφαιρεθεί ο σπουδαστής από την ομάδα «/&0/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (14, 'Η ημέρα δεν είναι σωστή.^Γράψτε τα δύο πρώτα γράμματα της ημέρας: ΚΥ, ΔΕ, ΤΡ, ΤΕ, ΠΕ, ΠΑ ή ΣΑ.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (31, 'Διαγραφή γραμμής προγράμματος');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (35, 'Να διαγραφεί η /&0/ «/&1/»;^Η διαγραφή δεν αναιρείται από το πρόγραμμα.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (36, 'Διαγραφή: /&0/ /&1/');
-- The name or description /&0/ is taken already: groups and categories, and the lessons of a school.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (37, 'Υπάρχει ήδη «/&0/».^Γράψτε ένα άλλο όνομα ή μια άλλη περιγραφή.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (38, 'Γράψτε την περιγραφή της ομάδας ή της κατηγορίας.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (154, 'Λύση στο τέλος του σχολικού έτους');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (155, 'Συνεχίζει και το επόμενο σχολικό έτος');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (181, 'Ο σπουδαστής είναι ήδη μέλος της ομάδας.^Δεν προστέθηκε ξανά.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (195, 'Να αφαιρεθούν ΟΛΟΙ οι σπουδαστές από την ομάδα «/&0/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (196, 'Αφαίρεση όλων των σπουδαστών');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (257, 'Η περιγραφή δεν μπορεί να περιέχει διπλά εισαγωγικά (").');
-- The members' spreadsheet could not be made; nothing is opened.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1042, 'Δεν ήταν δυνατή η εξαγωγή των μαθητών της ομάδας στο αρχείο /&0/:^/&1/');

-- The institution and counters window: a general register counter below the highest student
-- number (/&0/ that number less 1).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (117, 'Ο αριθμός γενικού μητρώου πρέπει να είναι μεγαλύτερος από /&0/:^υπάρχουν ήδη μαθητές με μεγαλύτερο αριθμό.');
-- The institution and counters window: a counter box holds text that is not a whole number from 0 up.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1640, 'Γράψτε έναν ακέραιο αριθμό από 0 και πάνω.');
-- The institution and counters window: a VAT rate that is not a number from 0 to 100.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1641, 'Το ποσοστό Φ.Π.Α. πρέπει να είναι αριθμός από 0 έως 100.');
-- The institution and counters window: a receipt counter below the highest number issued in its
-- series (/&0/ that number, /&1/ the series).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1642, 'Έχει ήδη εκδοθεί απόδειξη με αριθμό /&0/ στη σειρά «/&1/».^Ο μετρητής δεν μπορεί να είναι μικρότερος από /&0/, γιατί θα έδινε ξανά τους ίδιους αριθμούς.');

-- Registry book: the register numbers of the semester were not cleared (222 text, 223 title).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (222, 'Οι αριθμοί μητρώου του εξαμήνου δεν μηδενίστηκαν, γιατί η περίοδος του μαθητολογίου δεν ανήκει στο τρέχον σχολικό έτος.^Το μαθητολόγιο εκτυπώνεται και αριθμείται κανονικά.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (223, 'Αριθμοί μητρώου');
-- Registry book: a row that the book needs is missing (/&0/: which); nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1060, 'Δεν βρέθηκε /&0/.^Το μαθητολόγιο δεν εκτυπώθηκε και δεν καταχωρήθηκε τίποτε.');
-- Registry book: another computer held the databases beyond the wait; nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1061, 'Η βάση των μαθητών ή των μαθητολογίων χρησιμοποιείται από άλλο υπολογιστή και δεν ελευθερώθηκε εγκαίρως.^Το μαθητολόγιο δεν εκτυπώθηκε και δεν καταχωρήθηκε τίποτε. Δοκιμάστε ξανά σε λίγο.');
-- Registry book: the branch's file name gives no code for the book's table (/&0/: the name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1062, 'Το όνομα «/&0/» δεν είναι έγκυρο όνομα πίνακα μαθητολογίου.^Το μαθητολόγιο δεν εκτυπώθηκε και δεν καταχωρήθηκε τίποτε.');

-- Student lists, criteria description: the school piece ("Μόνο αυτή", /&0/ the school's name) and
-- the captions, each cut or padded to 40 characters; 49/50 close with the joining of the criteria
-- and 70 with the sort (/&0/ the shown sort choice).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (49, '^Να ισχύουν όλα τα κριτήρια (σύζευξη).');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (50, '^Αρκεί να ισχύει ένα από τα κριτήρια (διάζευξη).');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (52, '^Το όνομα περιέχει:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (53, '^Το επώνυμο περιέχει:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (54, '^Ημερομηνία γέννησης:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (55, '^Ημερομηνία εγγραφής:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (56, '^Μαθήματα ειδίκευσης:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (57, '^Τάξεις:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (58, '^Έτος σπουδών:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (59, '^Καθηγητής:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (60, '^Γενικά μαθήματα:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (61, '^Οφειλή στο διάστημα:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (62, '^Κατάσταση εγγραφής:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (63, '^Να εξαιρεθούν οι κατηγορίες:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (64, '^Μόνο οι κατηγορίες:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (65, 'Σχολή: /&0/');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (66, 'Σχολή: Όλες');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (70, '^Ταξινόμηση κατά: /&0/');
-- Student lists: the chosen output found no row.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (69, 'Δεν βρέθηκαν μαθητές με τα κριτήρια που δώσατε.^Δεν υπάρχει τίποτα για εκτύπωση.');
-- Student lists, certificates: the period (prompts and titles of the two date boxes, then of the
-- period's text).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (133, 'Δώστε την ημερομηνία έναρξης της περιόδου των ενδεικτικών (ηη/μμ/εεεε):');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (134, 'Δώστε την ημερομηνία λήξης της περιόδου των ενδεικτικών (ηη/μμ/εεεε):');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (135, 'Ενδεικτικά: έναρξη περιόδου');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (136, 'Ενδεικτικά: λήξη περιόδου');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (137, 'Το κείμενο της περιόδου που θα τυπωθεί στα ενδεικτικά:');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (138, 'Ενδεικτικά: περίοδος');
-- Student lists, certificates: the institution's row is missing, so nothing is printed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1081, 'Δεν βρέθηκαν τα στοιχεία του φορέα (πίνακας FIRMA).^Τα ενδεικτικά δεν τυπώθηκαν: συμπληρώστε πρώτα τα στοιχεία του φορέα.');
-- Student documents from Word templates: the merge and its window.
-- Title of the question when the document exists (/&0/: its file name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (269, 'Υπάρχει ήδη το έγγραφο /&0/');
-- The question when the document exists (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (270, 'Υπάρχει ήδη το έγγραφο^/&0/^^Να αντικατασταθεί;^(Όχι: το νέο έγγραφο παίρνει αριθμό στο όνομά του)');
-- Title of the confirmation before a document is made.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (271, 'Δημιουργία εγγράφου σπουδαστή');
-- The confirmation before a document is made (/&0/: the template's file name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (272, 'Να δημιουργηθεί έγγραφο του σπουδαστή από το πρότυπο^/&0/ ;');
-- Title of the box shown when the templates folder holds no template.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (273, 'Πρότυπα έγγραφα');
-- The box shown when the templates folder holds no template.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (274, 'Ο φάκελος προτύπων δεν έχει κανένα πρότυπο έγγραφο (.doc ή .docx).^Αντιγράψτε εκεί τα πρότυπα έγγραφα του σχολείου.');
-- Progress: the document is about to be made.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (275, 'Έναρξη δημιουργίας εγγράφου');
-- Progress: the document is handed to its program.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (276, 'Άνοιγμα του εγγράφου');
-- Progress: a free name was chosen (/&0/: the new path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (277, 'Νέο όνομα εγγράφου: /&0/');
-- Progress: the existing document will be replaced (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (278, 'Αντικατάσταση του εγγράφου: /&0/');
-- Progress: the template is copied (/&0/: template, /&1/: document).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (279, 'Πρότυπο: /&0/ -> έγγραφο: /&1/');
-- Progress: before saving.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (280, 'Αποθήκευση του εγγράφου');
-- Progress: saved.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (281, 'Το έγγραφο αποθηκεύτηκε');
-- Progress: the document was opened.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (282, 'Το έγγραφο άνοιξε');
-- Progress: a placeholder was found (/&0/: the placeholder with its two "@").
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (283, 'Συμπλήρωση πεδίου /&0/');
-- The main query of the document gave no row.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (284, 'Δεν βρέθηκαν στοιχεία του σπουδαστή για το έγγραφο. Δεν δημιουργήθηκε έγγραφο.');
-- The template file is missing (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (285, 'Δεν βρέθηκε το πρότυπο έγγραφο^/&0/');
-- Box: the PDF copy failed (/&0/: number of the cause, /&1/: the cause).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (286, 'Δεν δημιουργήθηκε αντίγραφο PDF (/&0/):^/&1/^^Το έγγραφο Word διατηρείται.');
-- Progress: the PDF copy failed (/&0/: number of the cause, /&1/: the cause).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (287, 'Αποτυχία αντιγράφου PDF (/&0/): /&1/');
-- Progress: the PDF copy was made.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (288, 'Δημιουργήθηκε αντίγραφο PDF');
-- Progress: only the PDF copy is kept.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (289, 'Διαγραφή του εγγράφου Word, κρατείται μόνο το PDF');
-- A template in the old binary Word format (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1103, 'Το πρότυπο^/&0/^είναι έγγραφο παλαιάς μορφής Word (.doc), που δεν διαβάζεται.^Αποθηκεύστε το από τον επεξεργαστή κειμένου ως .docx. Δεν δημιουργήθηκε έγγραφο.');
-- A template that is not a readable .docx (/&0/: its path, /&1/: what the reader said).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1104, 'Το πρότυπο^/&0/^δεν είναι έγκυρο έγγραφο Word (.docx) ή είναι κατεστραμμένο (/&1/).^Δεν δημιουργήθηκε έγγραφο.');
-- The document could not be written (/&0/: its path, /&1/: why).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1105, 'Δεν ήταν δυνατή η εγγραφή του εγγράφου^/&0/^(/&1/). Δεν δημιουργήθηκε έγγραφο.');
-- A table query of the templates that is not one SELECT (/&0/: the table's name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1106, 'Το ερώτημα του πίνακα @/&0/@ των προτύπων απορρίφθηκε: επιτρέπεται μόνο μία εντολή ανάγνωσης (SELECT).^Δεν δημιουργήθηκε έγγραφο.');
-- A table query of the templates that failed (/&0/: the table's name, /&1/: why).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1107, 'Το ερώτημα του πίνακα @/&0/@ των προτύπων απέτυχε:^/&1/^Δεν δημιουργήθηκε έγγραφο.');
-- Cause of a missing PDF: no converter is set for the installation.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1108, 'Δεν έχει οριστεί πρόγραμμα μετατροπής σε PDF στις ρυθμίσεις της εγκατάστασης (Commands/PdfConverter).');
-- Cause of a missing PDF: the converter set is not an existing program given by its full path (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1109, 'Το πρόγραμμα μετατροπής σε PDF «/&0/» δεν βρέθηκε (δίνεται με πλήρη διαδρομή).');
-- Cause of a missing PDF: the converter did not start (/&0/: the program).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1110, 'Το πρόγραμμα μετατροπής σε PDF «/&0/» δεν ξεκίνησε.');
-- Cause of a missing PDF: the converter ended with an error (/&0/: its exit code).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1111, 'Το πρόγραμμα μετατροπής σε PDF τερμάτισε με σφάλμα (κωδικός /&0/).');
-- Cause of a missing PDF: the converter did not end in time (/&0/: seconds).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1112, 'Το πρόγραμμα μετατροπής σε PDF δεν τελείωσε μέσα σε /&0/ δευτερόλεπτα.');
-- Cause of a missing PDF: the converter ended but left no PDF file.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1113, 'Το πρόγραμμα μετατροπής δεν έγραψε έγκυρο αρχείο PDF.');
-- A template or document open in a word processor (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1114, 'Το αρχείο^/&0/^είναι ανοιχτό σε επεξεργαστή κειμένου.^Κλείστε το και πατήστε «Επανάληψη», ή «Άκυρο» για να μη δημιουργηθεί το έγγραφο.');
-- The student has no document folder.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1115, 'Δεν υπάρχει φάκελος εγγράφων για τον σπουδαστή (ελέγξτε τον φάκελο εγγράφων σπουδαστών στις ρυθμίσεις).^Δεν δημιουργήθηκε έγγραφο.');
-- The main query of the documents lacks a field the documents need (/&0/: the field).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1116, 'Το ερώτημα των στοιχείων του σπουδαστή δεν δίνει το πεδίο /&0/. Δεν δημιουργήθηκε έγγραφο.');
-- Progress: the document was not made (/&0/: why).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1117, 'Δεν δημιουργήθηκε έγγραφο: /&0/');
-- The class of an enrolment was changed in its correction.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (100, 'Αλλάξατε την τάξη του μαθήματος.^Η αλλαγή καταγράφεται και στη γραμμή εγγραφής του ιστορικού.');
-- The stored enrolment differed from the dialog's lists and was written again.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (265, 'Τα αποθηκευμένα στοιχεία του μαθήματος διέφεραν από αυτά της φόρμας και γράφτηκαν ξανά.^Ελέγξτε το μάθημα στην καρτέλα του σπουδαστή.');
-- The enrolment of an open enrolment dialog is no longer stored.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1025, 'Το μάθημα αυτό δεν υπάρχει πια (διαγράφηκε από άλλον υπολογιστή).^Η φόρμα θα κλείσει.');
-- Another operator saved the enrolment after the dialog read it.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1026, 'Το μάθημα άλλαξε από άλλον χρήστη όσο ήταν ανοιχτή η φόρμα.^Δεν αποθηκεύτηκε τίποτα. Κλείστε τη φόρμα και ανοίξτε την ξανά.');
-- The lesson of a new enrolment is not among the school's special lessons (/&0/: its name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1027, 'Το μάθημα «/&0/» δεν βρέθηκε στα ειδικά μαθήματα της σχολής.^Δεν αποθηκεύτηκε τίποτα.');
-- A list of the enrolment dialog shows no entry of its own (/&0/: the list's label).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1028, 'Επιλέξτε μια τιμή του καταλόγου στο πεδίο «/&0/».^Δεν αποθηκεύτηκε τίποτα.');
-- The save of an enrolment failed (/&0/: what the database said).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1029, 'Η αποθήκευση του μαθήματος απέτυχε: /&0/^Δεν αποθηκεύτηκε τίποτα· τα στοιχεία της φόρμας παραμένουν.');
-- The branch database stayed busy with another computer's save.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1030, 'Η βάση δεδομένων είναι απασχολημένη από άλλον υπολογιστή.^Δεν αποθηκεύτηκε τίποτα· δοκιμάστε ξανά σε λίγο.');
-- The enrolment dialog's lesson is not among the lessons, so it has no classes (/&0/: the lesson).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1031, 'Το μάθημα «/&0/» δεν βρέθηκε στον κατάλογο των μαθημάτων.^Δεν υπάρχουν τάξεις για να επιλέξετε.');
-- The duplicate search could not open a branch database (/&0/: the branch, /&1/: its file).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1032, 'Δεν ήταν δυνατό να ανοίξει η βάση δεδομένων του παραρτήματος «/&0/» (/&1/).^Ο έλεγχος για διπλοεγγραφή συνεχίζεται με τα υπόλοιπα παραρτήματα.');
-- Teachers' pay: no work table could be made in the work database (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1043, 'Δεν ήταν δυνατό να δημιουργηθεί πίνακας εργασίας στη βάση /&0/.^Η μισθοδοσία δεν υπολογίστηκε.');
-- Teachers' pay: the template database lacks the template table (/&0/: the table, /&1/: the database).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1044, 'Λείπει ο πίνακας /&0/ από τη βάση προτύπων /&1/.^Η μισθοδοσία δεν υπολογίστηκε.');
-- The template of a kind of degree title is no plain name of a .docx file (/&0/: the stored name).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1118, 'Το πρότυπο «/&0/» του τίτλου σπουδών πρέπει να είναι όνομα αρχείου .docx του φακέλου REPORTS, χωρίς φάκελο.^Διορθώστε το στα είδη των τίτλων.');
-- The kind of title shown is no longer among the kinds of degree titles (/&0/: the kind).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1119, 'Ο τίτλος «/&0/» δεν υπάρχει πλέον στα είδη των τίτλων σπουδών.^Επιλέξτε άλλον τίτλο.');
-- The program for Word documents is no absolute path of a program (/&0/: the program, /&1/: the extension).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1120, 'Το πρόγραμμα «/&0/» που ανοίγει τα αρχεία ./&1/ δεν βρέθηκε (δίνεται με πλήρη διαδρομή).');
-- The program for Word documents did not start (/&0/: the program).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1121, 'Το πρόγραμμα «/&0/» δεν ξεκίνησε.');
-- The merge data file of a degree title could not be written (/&0/: its path, /&1/: why).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1122, 'Δεν ήταν δυνατή η εγγραφή του αρχείου στοιχείων^/&0/^(/&1/).^Δεν δημιουργήθηκε έγγραφο.');
-- Classes of the exam not found in LEVELS (/&0/: their codes): their names are left empty.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1123, 'Δεν βρέθηκε στις τάξεις η τάξη /&0/ της εξέτασης.^Το όνομά της μένει κενό στον τίτλο.');
-- Lessons window: the lesson has no name.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (104, 'Γράψτε το όνομα του μαθήματος.');
-- Lessons window: another operator changed or deleted the lesson meanwhile.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (105, 'Το μάθημα άλλαξε ή διαγράφηκε από άλλο χειριστή στο μεταξύ και δεν μπορεί να διορθωθεί τώρα.^Ακυρώστε τη διόρθωση και δοκιμάστε ξανά.');
-- Lessons window: delete the lesson? (titled with its name)
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (108, 'Να διαγραφεί οριστικά το μάθημα;');
-- Lessons window: the lesson is used by enrolments, teachers' lessons or groups.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (109, 'Το μάθημα χρησιμοποιείται σε εγγραφές σπουδαστών, μαθήματα καθηγητών ή ομάδες και δεν μπορεί να διαγραφεί.');
-- Lessons window: the lesson /&0/ was deleted.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (110, 'Το μάθημα «/&0/» διαγράφηκε.');
-- Lessons window: a special lesson needs its class set.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (121, 'Ένα ειδικό μάθημα πρέπει να έχει set τάξεων.^Διαλέξτε το set με τα βελάκια δίπλα στο πεδίο.');
-- Lessons window: the lesson has no full name.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (124, 'Γράψτε το πλήρες όνομα του μαθήματος, όπως θα γράφεται στα επίσημα έγγραφα.');
-- Lessons window: the window is closed while a lesson is being added or corrected.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1643, 'Το μάθημα που γράφετε δεν έχει αποθηκευτεί.^Να κλείσει το παράθυρο χωρίς αποθήκευση;');
-- The work file of the income and expense entry cannot be made (/&0/: its path, /&1/: why).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1343, 'Δεν ήταν δυνατή η δημιουργία του αρχείου εργασίας^/&0/^(/&1/).^Η καταχώρηση εσόδων - εξόδων δεν θα ανοίξει.');
-- A VAT category chosen without a rate (/&0/: the category as the list shows it).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1344, 'Η κατηγορία Φ.Π.Α. «/&0/» δεν έχει συντελεστή και δεν μπορεί να επιλεγεί.^Συμπληρώστε τον συντελεστή της ή επιλέξτε άλλη κατηγορία.');
-- Cash book, closing of the cash: title (42) and question (43); the write lock did not come (44).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (42, 'Κλείσιμο ταμείου');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (43, 'Όλα τα παραστατικά της σχολής που δεν είναι επί πιστώσει θα σημειωθούν ως ελεγμένα (όσα περιμένουν αποστολή στο myDATA μένουν ανοιχτά).^Να κλείσει το ταμείο;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (44, 'Το ταμείο δεν έκλεισε: άλλος χρήστης γράφει αυτή τη στιγμή στο αρχείο. Δεν άλλαξε τίποτα· δοκιμάστε ξανά σε λίγο.');
-- Reprint of documents: the student number takes digits only and the date must be a valid date.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (221, 'Ελέγξτε τα κριτήρια αναζήτησης:^ο ΑΓΜ δέχεται μόνο ψηφία και η ημερομηνία πρέπει να είναι έγκυρη (ηη/μμ/εεεε).');
-- Registry book index: the question (150) and its title (151) after the book is shown; the heading
-- of each printed copy (152).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (150, 'Θέλετε να εκτυπωθεί το αλφαβητικό ευρετήριο του μαθητολογίου;^Θα τυπωθούν δύο αντίτυπα στον εκτυπωτή.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (151, 'Ευρετήριο μαθητολογίου');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (152, 'ΑΛΦΑΒΗΤΙΚΟ ΕΥΡΕΤΗΡΙΟ ΜΑΘΗΤΟΛΟΓΙΟΥ');
-- Registry book history: restore of the register numbers (217 question, 218 its title, 219 the
-- title of every second warning, 220 done).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (217, 'Οι αριθμοί μητρώου (ΑΜ) και οι αύξοντες αριθμοί (ΑΑ) του εξαμήνου θα επανέλθουν σύμφωνα με το επιλεγμένο μαθητολόγιο.^Οι σημερινοί αριθμοί του εξαμήνου θα χαθούν. Θέλετε να συνεχίσετε;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (218, 'Επαναφορά αριθμών μητρώου');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (219, 'ΠΡΟΣΟΧΗ: είστε βέβαιοι;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (220, 'Οι αριθμοί μητρώου επανήλθαν σύμφωνα με το επιλεγμένο μαθητολόγιο.');
-- Registry book history: deletion (224 question, 225 its title with the book's number, 226 the
-- title of the second question, 254 the second question).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (224, 'Το επιλεγμένο μαθητολόγιο θα διαγραφεί από το ιστορικό (ένα κύριο μαζί με τα συμπληρωματικά του).^Θέλετε να συνεχίσετε;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (225, 'Διαγραφή μαθητολογίου α.α. /&0/');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (226, 'Διαγραφή μαθητολογίου');
-- Registry book history: the supplementary mode (251 instruction, 253 warning, 255 caption) and
-- an empty history (252).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (251, 'Επιλέξτε το κύριο μαθητολόγιο που συμπληρώνεται, σημειώστε τους μαθητές του συμπληρωματικού και πατήστε «Δημιουργία».');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (252, 'Δεν υπάρχουν δημιουργημένα μαθητολόγια.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (253, 'Συμπληρωματικό μαθητολόγιο δεν συμπληρώνεται: επιλέξτε κύριο μαθητολόγιο.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (254, 'Η διαγραφή δεν αναιρείται. Θέλετε σίγουρα να διαγραφεί;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (255, 'Έκδοση Συμπληρωματικού Μαθητολογίου: επιλογή κύριου μαθητολογίου και μαθητών');
-- Registry book history: locking (259 question, 260 its title with the book's number, 261 locked
-- already, 262 the main book /&0/ first, 263 done) and a locked book's deletion (264).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (259, 'Το κλείδωμα (επικύρωση) του μαθητολογίου δεν αναιρείται και κλειδωμένο μαθητολόγιο δεν διαγράφεται.^Θέλετε να συνεχίσετε;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (260, 'Κλείδωμα μαθητολογίου α.α. /&0/');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (261, 'Το μαθητολόγιο είναι ήδη κλειδωμένο.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (262, 'Κλειδώστε πρώτα το κύριο μαθητολόγιο α.α. /&0/ που συμπληρώνει.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (263, 'Το μαθητολόγιο κλειδώθηκε.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (264, 'Το μαθητολόγιο είναι κλειδωμένο και δεν διαγράφεται.');
-- Registry book history: an archived book whose table name is not one of the archive (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1063, 'Το όνομα «/&0/» δεν είναι έγκυρο όνομα πίνακα μαθητολογίου.^Η εργασία σταμάτησε χωρίς καμία αλλαγή.');
-- Registry book history: the archived lines of the book (/&0/) are not in the registry-book database.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1064, 'Δεν βρέθηκε ο πίνακας «/&0/» με τις γραμμές του μαθητολογίου.^Η εργασία σταμάτησε χωρίς καμία αλλαγή.');
-- Registry book history: the book's row (/&0/) is no longer in the history.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1065, 'Το μαθητολόγιο «/&0/» δεν βρέθηκε στο ιστορικό.^Η εργασία σταμάτησε χωρίς καμία αλλαγή.');
-- Registry book history: the restore found the enrolments held by another computer beyond the wait.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1066, 'Οι εγγραφές των μαθητών χρησιμοποιούνται από άλλο υπολογιστή και δεν ελευθερώθηκαν εγκαίρως.^Οι αριθμοί μητρώου δεν άλλαξαν. Δοκιμάστε ξανά σε λίγο.');
-- Registry book history: the book (/&0/) has no end of its enrolment period to give its school year.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1067, 'Το μαθητολόγιο «/&0/» δεν έχει ημερομηνία λήξης περιόδου εγγραφών, από την οποία βγαίνει το σχολικό έτος.^Οι αριθμοί μητρώου δεν άλλαξαν.');
-- Teachers' pay run: the rows of the run could not be written to the work database (/&0/); /&1/ the cause.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1045, 'Δεν ήταν δυνατό να γραφτεί η μισθοδοσία στη βάση εργασίας /&0/:^/&1/^Η μισθοδοσία δεν υπολογίστηκε.');
-- Teachers' pay run: "only this teacher" chosen while the teachers' list shows no teacher.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1046, 'Δεν έχει επιλεγεί καθηγητής στον κατάλογο.^Επιλέξτε έναν καθηγητή ή την επιλογή «Όλοι οι καθηγητές».');
-- Document template editor: the template was saved.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (97, 'Η μορφή του παραστατικού αποθηκεύτηκε.');
-- Document template editor: the template file (/&0/) could not be read (/&1/ the reason); the editor starts empty.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1644, 'Το αρχείο του προτύπου «/&0/» δεν διαβάστηκε (/&1/).^Ο επεξεργαστής ξεκινά κενός· η αποθήκευση θα δημιουργήσει το αρχείο.');
-- Document template editor: a character (/&0/) that the template file's code page cannot hold; nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1645, 'Ο χαρακτήρας «/&0/» δεν μπορεί να γραφτεί στο αρχείο του προτύπου.^Αντικαταστήστε τον· δεν αποθηκεύτηκε τίποτα.');
-- Memo editor: the row is held by another computer; the text stays in the window.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1646, 'Η εγγραφή χρησιμοποιείται αυτή τη στιγμή από άλλο χρήστη και η σημείωση δεν αποθηκεύτηκε.^Δοκιμάστε ξανά σε λίγο.');
-- Memo editor: the row was deleted by another user while the memo was open.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1647, 'Η εγγραφή διαγράφηκε στο μεταξύ από άλλο χρήστη και η σημείωση δεν αποθηκεύτηκε.');
-- Memo editor: the row of the memo was not found when the window opened.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1648, 'Δεν βρέθηκε η εγγραφή της σημείωσης. Το παράθυρο κλείνει χωρίς αλλαγές.');
-- Memo editor: a character (/&0/) that a scrambled memo cannot keep; nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1649, 'Ο χαρακτήρας «/&0/» δεν μπορεί να φυλαχτεί σε αυτή τη σημείωση.^Αντικαταστήστε τον· δεν αποθηκεύτηκε τίποτα.');
-- Memo editor: the installation's memo key could not be read or made.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1650, 'Το κλειδί των σημειώσεων δεν βρέθηκε και δεν ήταν δυνατό να δημιουργηθεί στις ρυθμίσεις της εγκατάστασης.^Η σημείωση δεν ανοίγει.');
-- Document template editor: the test print did not go through (the printer's own message comes before it).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1651, 'Η δοκιμαστική εκτύπωση δεν έγινε. Ελέγξτε τον εκτυπωτή των παραστατικών.');
-- Debt totals window: its caption (the student follows).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (143, 'Σύνολο οφειλών');
-- Debt lines editor: marking the charge (/&0/) for deletion.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (157, 'Να σημειωθεί για διαγραφή η χρέωση «/&0/»;');
-- Debt lines editor: a change of the charges was not stored because another computer held them.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1150, 'Οι χρεώσεις χρησιμοποιούνται από άλλο υπολογιστή.^Οι αλλαγές δεν αποθηκεύτηκαν. Δοκιμάστε ξανά σε λίγο.');
-- Debt lines editor: the charge (/&0/) was deleted, sent, paid or refunded by another computer meanwhile.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1151, 'Η χρέωση «/&0/» άλλαξε από άλλο υπολογιστή στο μεταξύ.^Οι αλλαγές δεν αποθηκεύτηκαν.');
-- Cash book, cancel command: the confirmation (text 40, title 41), both with the document's number.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (40, 'Να ακυρωθεί το παραστατικό /&0/;^Οι πληρωμές του θα αφαιρεθούν από τις χρεώσεις και η ακύρωση δεν αναιρείται.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (41, 'Ακύρωση παραστατικού /&0/');
-- Cash book, cancel command: a student's document without lines, or with a line whose charge is gone.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (182, 'Το παραστατικό δεν μπορεί να ακυρωθεί: δεν έχει γραμμές ή κάποια γραμμή του αφορά χρέωση που δεν υπάρχει πια.');
-- Cash book, cancel command: the document waits to be sent to myDATA.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (310, 'Το παραστατικό δεν έχει σταλεί ακόμη στο myDATA.^Αν το ακυρώσετε δεν θα σταλεί καθόλου, με ευθύνη του χειριστή.^Να συνεχίσω;');
-- Cash book, cancel command: the document was cancelled meanwhile (another computer).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (311, 'Το παραστατικό έχει ήδη ακυρωθεί, ίσως από άλλον υπολογιστή.^Ο κατάλογος των παραστατικών ανανεώνεται.');
-- Cash book, cancel command: a credit note that is not cancelled gives back lines of the document (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1333, 'Το παραστατικό /&0/ έχει πιστωτικό στοιχείο σε ισχύ.^Η ακύρωσή του θα επέστρεφε τα χρήματα δεύτερη φορά· ακυρώστε πρώτα το πιστωτικό.');
-- Income and expense entry, save: a required box (shown red) is empty.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (302, 'Δεν έχουν συμπληρωθεί όλα τα απαραίτητα στοιχεία.^Συμπληρώστε τα πεδία που έγιναν κόκκινα.');
-- Income and expense entry, save: the document's number holds more than digits.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (303, 'Ο αριθμός του παραστατικού πρέπει να αποτελείται μόνο από ψηφία.');
-- Income and expense entry, save: the tax number is not valid.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (304, 'Το Α.Φ.Μ. δεν είναι σωστό.^Ελέγξτε τα ψηφία του.');
-- Income and expense entry, save: no cash line (305, followed by 307).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (305, 'Δεν υπάρχει καμία γραμμή στην ανάλυση του παραστατικού.');
-- Income and expense entry, save: a cash line without its reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (306, 'Μία γραμμή της ανάλυσης του παραστατικού δεν έχει αιτιολογία.^Επιλέξτε την αιτιολογία της ή διαγράψτε τη γραμμή.');
-- Income and expense entry, save: after 305, how to add a line.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (307, 'Προσθέστε μία τουλάχιστον γραμμή με «Προσθήκη» και επιλέξτε την αιτιολογία της.^Το παραστατικό δεν καταχωρήθηκε.');
-- Income and expense entry, save: a withholding line without its kind.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (308, 'Μία γραμμή κράτησης δεν έχει είδος κράτησης.^Επιλέξτε το είδος της ή διαγράψτε τη γραμμή.');
-- Income and expense entry, save: no document type chosen.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1345, 'Δεν έχει επιλεγεί είδος παραστατικού.^Επιλέξτε το είδος παραστατικού. Δεν καταχωρήθηκε τίποτε.');
-- Income and expense entry, save: no payment source chosen.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1346, 'Δεν έχει επιλεγεί τρόπος πληρωμής.^Επιλέξτε τον τρόπο πληρωμής. Δεν καταχωρήθηκε τίποτε.');
-- Income and expense entry, save: the write failed (/&0/: the error); nothing was stored.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1347, 'Η καταχώρηση του παραστατικού απέτυχε:^/&0/^Δεν καταχωρήθηκε τίποτε και δεν δεσμεύτηκε αριθμός. Οι γραμμές του παραστατικού παραμένουν στο παράθυρο.');
-- Income and expense entry, save: the chosen document type is not there (/&0/: its id).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1348, 'Το είδος παραστατικού (/&0/) δεν βρέθηκε.^Επιλέξτε ξανά το είδος παραστατικού. Δεν καταχωρήθηκε τίποτε.');
-- Income and expense entry, save: the document (/&0/) is stored, but a step after it failed (/&1/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1349, 'Το παραστατικό /&0/ καταχωρήθηκε, αλλά μια εργασία μετά την καταχώρηση απέτυχε:^/&1/^Μην το καταχωρήσετε ξανά.');

-- Student register book: the question before printing (78, title 77), the failed print (76,
-- shown after 17), the closing line of the printout (79: /&0/ when, /&1/ the page), the end of the
-- run (80) and the last printing (81: /&0/ when).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (76, 'Η εκτύπωση του μητρώου σπουδαστών δεν ολοκληρώθηκε.^Οι γραμμές έχουν καταχωρηθεί και μπορούν να ξανατυπωθούν από τα «Τυπωμένα».');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (77, 'Μητρώο σπουδαστών');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (78, 'Οι νέες γραμμές θα πάρουν αριθμούς μητρώου και όλες οι γραμμές θα καταχωρηθούν ως τυπωμένες.^Να γίνει η εκτύπωση;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (79, 'Εκτύπωση: /&0/   Σελίδα: /&1/');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (80, 'Η εκτύπωση του μητρώου σπουδαστών ολοκληρώθηκε.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (81, 'Τελευταία εκτύπωση: /&0/');
-- Student register book: an enrolment (/&0/) gone while the lines were numbered; a line (/&0/ the
-- enrolment) that could not be composed (/&1/ why); the branch database held by another computer.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1068, 'Η εγγραφή /&0/ δεν βρέθηκε.^Δεν αριθμήθηκε και δεν εκτυπώθηκε καμία γραμμή του μητρώου.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1069, 'Η γραμμή μητρώου της εγγραφής /&0/ δεν συντάχθηκε: /&1/^Δεν αριθμήθηκε και δεν εκτυπώθηκε καμία γραμμή του μητρώου.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1070, 'Οι εγγραφές των μαθητών χρησιμοποιούνται από άλλο υπολογιστή και δεν ελευθερώθηκαν εγκαίρως.^Δεν αριθμήθηκε και δεν εκτυπώθηκε καμία γραμμή του μητρώου. Δοκιμάστε ξανά σε λίγο.');
-- Student dialog: the social-security number typed is not a valid one.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (267, 'Ο ΑΜΚΑ δεν είναι σωστός.^Πρέπει να έχει 11 ψηφία, να αρχίζει με την ημερομηνία γέννησης (ηημμεε) και να έχει σωστό ψηφίο ελέγχου.');
-- Student dialog: another student (/&0/) already has the social-security number typed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (268, 'Ο ΑΜΚΑ αυτός έχει ήδη δοθεί στο σπουδαστή:^/&0/');
-- Student dialog: another operator saved the student while this one was correcting it.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1033, 'Τα στοιχεία του σπουδαστή αποθηκεύτηκαν από άλλο χρήστη όσο τα διορθώνατε.^Δεν γράφτηκε τίποτα. Ακυρώστε και ανοίξτε ξανά τη διόρθωση για να δείτε τα νέα στοιχεία.');
-- Student dialog: the student was removed by another operator; the dialog closes.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1034, 'Ο σπουδαστής δεν υπάρχει πια στη βάση δεδομένων (διαγράφηκε από άλλο χρήστη).^Η φόρμα θα κλείσει χωρίς να γραφτεί τίποτα.');
-- Student dialog: the save failed (/&0/ the reason); nothing was written, the entries stay.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1035, 'Η αποθήκευση του σπουδαστή απέτυχε και δεν γράφτηκε τίποτα.^Τα στοιχεία που γράψατε παραμένουν στη φόρμα.^/&0/');

-- Exam recording: the input of the exam window is not valid.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (11, 'Τα στοιχεία της εξέτασης δεν είναι σωστά.^Οι βαθμοί γράφονται με ψηφία και το πολύ ένα κόμμα (π.χ. 12,5), η κλίμακα μόνο με τα γράμματα A B C D E F και τα σύμβολα + -.^Οι προαγωγικές, επαναληπτικές και απολυτήριες εξετάσεις θέλουν βαθμό ή κλίμακα, και κάθε εξέταση εκτός της επιθεώρησης θέλει νέα τάξη.');
-- Exam recording in another school year than the enrolment's: the notice of the window.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (114, 'Εξέταση άλλου σχολικού έτους: γράφεται μόνο στο ιστορικό, η εγγραφή στο μάθημα δεν αλλάζει.');
-- The enrolment type of a registration line made for another school year.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (115, 'Από ιστορικό εξετάσεων');
-- Exam recording: the lesson (/&0/) has no row in the lessons table of the school.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1124, 'Το μάθημα «/&0/» δεν υπάρχει στον πίνακα μαθημάτων της σχολής.^Οι τάξεις δεν μπορούν να προταθούν· συμπληρώστε τον πίνακα μαθημάτων.');
-- Exam recording: the class (/&0/) has no row among the classes of the lesson's set.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1125, 'Η τάξη «/&0/» δεν υπάρχει στις τάξεις του μαθήματος.^Οι τάξεις δεν μπορούν να προταθούν· συμπληρώστε τον πίνακα τάξεων.');
-- Exam in another school year: the setting SemesterA_FakeDate (/&0/) is no day and month.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1126, 'Η ρύθμιση SemesterA_FakeDate («/&0/») δεν είναι ημέρα και μήνας (ηη/μμ).^Η εξέταση δεν καταχωρήθηκε· διορθώστε τη ρύθμιση.');
-- The prompt of the dialling box of a phone number.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (156, 'Αριθμός τηλεφώνου για κλήση:');
-- A tip: the phone was put into the operator's SMS recipients.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (228, 'Προστέθηκε στους παραλήπτες SMS.');
-- A tip: the phone is in the operator's SMS recipients already.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (229, 'Το τηλέφωνο υπάρχει ήδη στους παραλήπτες SMS. Δεν προστέθηκε ξανά.');
-- The web access code did not reach the school's web portal; /&0/ the cause. Nothing is stored.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1036, 'Ο κωδικός διαδικτυακής πρόσβασης δεν στάλθηκε: /&0/.^Δεν αποθηκεύτηκε νέος κωδικός· δοκιμάστε ξανά αργότερα.');
-- The portal took the code but it could not be stored (/&0/ what the database said).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1037, 'Ο κωδικός στάλθηκε αλλά δεν αποθηκεύτηκε (/&0/).^Εκδώστε νέο κωδικό για τον σπουδαστή.');
-- A folder whose path (/&0/) the scanner's command line cannot carry.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1038, 'Ο φάκελος^/&0/^έχει στο όνομά του ";" ή χαρακτήρα ελέγχου και δεν μπορεί να δοθεί στο πρόγραμμα σάρωσης.');
-- The scanner program is not in the program folder (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1039, 'Το πρόγραμμα σάρωσης δεν βρέθηκε στο φάκελο του προγράμματος:^/&0/');
-- An amount typed for a charge (/&0/) that is no amount.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1165, 'Το ποσό «/&0/» δεν είναι ποσό χρέωσης.^Γράψτε ένα ποσό μηδέν ή μεγαλύτερο, με «,» ή «.» πριν από τα δεκαδικά (π.χ. 12,50).');
-- Express charge without a debt scenario marked as express.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1166, 'Κανένα σενάριο χρεώσεων δεν είναι σημειωμένο ως express.^Δεν έγινε χρέωση ούτε είσπραξη· σημειώστε ένα σενάριο ως express στα σενάρια χρεώσεων.');
-- A completed presence cycle (/&0/) that could not be charged; /&1/ says why.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1167, 'Η παρουσία καταχωρήθηκε και ο κύκλος /&0/ συμπληρώθηκε, αλλά δεν έγινε χρέωση:^/&1/^Χρεώστε τον κύκλο από τη διόρθωση χρεώσεων.');
-- Why a cycle was not charged: the setting DebtsPresenceUseScenario (/&0/) names no scenario.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1168, 'η ρύθμιση DebtsPresenceUseScenario («/&0/») δεν δίνει σενάριο χρεώσεων.');
-- Why a cycle was not charged: the scenario (/&0/) has no regular-fee line.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1169, 'το σενάριο χρεώσεων /&0/ δεν έχει γραμμή κανονικών διδάκτρων.');
-- The express charge (/&0/ the amount, /&1/ the lesson) was left unpaid by the payment dialog.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1170, 'Η χρέωση express των /&0/ στο μάθημα /&1/ δεν εισπράχθηκε.^Να αφαιρεθεί από τις χρεώσεις του σπουδαστή;');
-- A presence entry (/&0/ student number, /&1/ day, /&2/ time) to be deleted from the presences list.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1171, 'Να σβηστεί η παρουσία του ΑΓΜ /&0/ της /&1/ /&2/;');
-- Another computer was writing the presences when one was entered.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1172, 'Η παρουσία δεν καταχωρήθηκε: άλλος υπολογιστής γράφει αυτή τη στιγμή στο αρχείο.^Δοκιμάστε ξανά σε λίγο.');
-- A presence or absence of an enrolment or lesson that no longer exists.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1173, 'Το μάθημα της εγγραφής δεν βρέθηκε· δεν καταχωρήθηκε τίποτα.');
-- Credit note: the template file of document type "11.4" is missing; nothing was issued.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (312, 'Δεν βρέθηκε το υπόδειγμα του πιστωτικού στοιχείου.^Ορίστε το υπόδειγμα του είδους παραστατικού 11.4 από τις ρυθμίσεις. Δεν εκδόθηκε πιστωτικό.');
-- Credit note: the confirmation question (its title is 314).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (313, 'Θα εκδοθεί πιστωτικό στοιχείο για τα επιλεγμένα ποσά.^Να προχωρήσω;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (314, 'Έκδοση πιστωτικού');
-- Credit note: the issue failed (/&0/: what failed); nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1339, 'Η έκδοση του πιστωτικού απέτυχε:^/&0/^Δεν καταχωρήθηκε τίποτε και δεν δεσμεύτηκε αριθμός.');
-- Credit note: a chosen line (/&0/: its reason) was credited meanwhile, perhaps from another computer.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1340, 'Το ποσό «/&0/» έχει ήδη πιστωθεί, ίσως από άλλον υπολογιστή.^Δεν εκδόθηκε πιστωτικό· ο κατάλογος ανανεώνεται.');
-- Credit note: the document was cancelled meanwhile, or a chosen line is no longer one of its lines.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1341, 'Το παραστατικό /&0/ ακυρώθηκε ή άλλαξε από άλλον υπολογιστή.^Δεν εκδόθηκε πιστωτικό· ο κατάλογος ανανεώνεται.');
-- Student card: the question before the rough charges print (/&0/ the printer) and its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (144, 'Να εκτυπωθεί η πρόχειρη κατάσταση χρεώσεων του σπουδαστή στον εκτυπωτή «/&0/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (145, 'Πρόχειρη εκτύπωση χρεώσεων');
-- Student card: the question before the general lessons print (/&0/ the printer), its title, and
-- the heading line of that print.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (171, 'Να εκτυπωθούν τα γενικά μαθήματα του σπουδαστή στον εκτυπωτή «/&0/»;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (172, 'Εκτύπωση γενικών μαθημάτων');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (173, 'Γενικά μαθήματα - βαθμολογίες');
-- Lesson card: no card printer for this computer; no card program set; no card program at the path (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (248, 'Δεν έχει οριστεί εκτυπωτής καρτών για αυτόν τον υπολογιστή.^Ορίστε τον εκτυπωτή καρτών στα στοιχεία του υπολογιστή.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (249, 'Δεν έχει οριστεί το πρόγραμμα εκτύπωσης καρτών (ρύθμιση dKartinoExeFullName).');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (250, 'Δεν βρέθηκε το πρόγραμμα εκτύπωσης καρτών:^/&0/');
-- Grid prints: the printer (/&0/) did not take the print.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1175, 'Ο εκτυπωτής «/&0/» δεν δέχτηκε την εκτύπωση.^Ελέγξτε τον εκτυπωτή και δοκιμάστε ξανά.');
-- Lesson card: the card program's setting (/&0/) is no full path.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1176, 'Η ρύθμιση dKartinoExeFullName («/&0/») πρέπει να δίνει την πλήρη διαδρομή του προγράμματος εκτύπωσης καρτών.');
-- Money orders: a run is already in progress (/&0/: the text of its signal file: addresses and
-- computer, Windows user, operator).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (290, 'Δημιουργείται ήδη χρηματικός κατάλογος:^/&0/^Αν η δημιουργία έχει διακοπεί, σβήστε το αρχείο MoneyOrderIsRunning.Sgn του φακέλου δεδομένων.');
-- Money orders: the run's signal file (/&0/) is still there after its deletion.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (291, 'Το αρχείο /&0/ δεν σβήστηκε.^Σβήστε το με το χέρι· όσο υπάρχει, κανείς δεν μπορεί να δημιουργήσει χρηματικό κατάλογο.');
-- Money orders: the re-export of a run has finished.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (292, 'Η επανεξαγωγή του χρηματικού καταλόγου ολοκληρώθηκε.');
-- Money orders: first confirmation of a new run.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (293, 'Θα δημιουργηθεί νέος χρηματικός κατάλογος για την Genesis με τις ανεξόφλητες χρεώσεις της περιόδου.^Να προχωρήσω;');
-- Money orders: second confirmation of a new run.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (294, 'Οι χρεώσεις που θα περιληφθούν στον κατάλογο δεν θα μπορούν πια να αλλάξουν.^Είστε βέβαιοι ότι θέλετε να δημιουργηθεί ο κατάλογος;');
-- Money orders: the run has finished.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (295, 'Ο χρηματικός κατάλογος δημιουργήθηκε.');
-- Money orders: the run could not be stored; nothing of it was kept.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (296, 'Η ολοκλήρωση του χρηματικού καταλόγου δεν καταχωρήθηκε.^Ο κατάλογος δεν δημιουργήθηκε και δεν γράφτηκαν αρχεία.');
-- Money orders: the payer's tax number of a student (/&0/: the student number) is not valid.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (297, 'Ο ΑΦΜ του υπόχρεου του σπουδαστή με Α.Γ.Μ. /&0/ δεν είναι έγκυρος.^Η χρέωση δεν θα περιληφθεί στον ΧΚ.');
-- Money-order files: a copy of a file (/&0/) into a folder (/&1/) failed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1350, 'Το αρχείο /&0/ δεν αντιγράφηκε στον φάκελο /&1/.^Αντιγράψτε το με το χέρι από τον φάκελο SCRAP.');
-- Money-order files: the setting MOCopyXKToFolder (/&0/) is no absolute folder path.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1351, 'Η ρύθμιση MOCopyXKToFolder («/&0/») δεν είναι πλήρης διαδρομή φακέλου.^Τα αρχεία του καταλόγου δεν αντιγράφηκαν εκεί· διορθώστε τη ρύθμιση.');
-- Student documents: the document could not be written (/&0/ the reason); the dialog keeps its entries.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1185, 'Το έγγραφο δεν καταχωρήθηκε:^/&0/^Τα στοιχεία έμειναν στο παράθυρο· δοκιμάστε ξανά.');
-- Student documents: a document type could not be written (/&0/ the reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1186, 'Ο τύπος εγγράφου δεν αποθηκεύτηκε:^/&0/');
-- Student card print: the print did not reach the printer (/&0/ the printer, /&1/ the reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1187, 'Η κάρτα δεν τυπώθηκε στον εκτυπωτή /&0/:^/&1/');

-- Cash book, settle command: the confirmation of a payment on a document on credit (text 140,
-- title 141), both with the document's number.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (140, 'Να καταχωρηθεί η είσπραξη για το παραστατικό /&0/;^Το ποσόν θα μοιραστεί στις γραμμές του με τη σειρά και θα πιστωθεί στις χρεώσεις τους.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (141, 'Εξόφληση παραστατικού /&0/');
-- Cash book, settle command: the document (/&0/) was cancelled; its credit is not settled.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1334, 'Το παραστατικό /&0/ έχει ακυρωθεί.^Δεν γίνεται εξόφληση ακυρωμένου παραστατικού. Δεν καταχωρήθηκε τίποτε.');
-- Cash book, settle command: the document (/&0/) was settled meanwhile (another computer).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1335, 'Το παραστατικό /&0/ δεν είναι πια επί πιστώσει, ίσως το εξόφλησε άλλος υπολογιστής.^Δεν καταχωρήθηκε τίποτε.');
-- Cash book, settle command: the amount (/&1/) exceeds what is still owed on the document (/&0/, /&2/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1336, 'Το ποσόν /&1/ υπερβαίνει το υπόλοιπο /&2/ του παραστατικού /&0/, ίσως επειδή άλλος υπολογιστής κατέγραψε είσπραξη στο μεταξύ.^Δεν καταχωρήθηκε τίποτε.');
-- Cash book, settle command: a line's charge (/&0/) is missing or not single; nothing is stored.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1337, 'Πίστωση γραμμής - Σημειώστε τον αριθμό: /&0/ και επικοινωνήστε με τον κατασκευαστή');
-- Import of collection files: a file that cannot be taken (several files dropped, under 30 bytes,
-- or a path longer than 255 characters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (318, 'Το αρχείο δεν μπορεί να γίνει δεκτό.^Σύρετε ή επιλέξτε ένα μόνο αρχείο, τουλάχιστον 30 χαρακτήρων, με διαδρομή έως 255 χαρακτήρες.');
-- Import of collection files: the title and the closing text of a failure while the file was taken.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (319, 'Αποτυχία παραλαβής αρχείου');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (320, 'Το αρχείο δεν εισήχθη. Ελέγξτε ότι πρόκειται για αρχείο και ότι είναι προσβάσιμο, και δοκιμάστε ξανά.');
-- Import of collection files: the file (/&0/) is UTF-8 text, first seen on line /&1/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1360, 'Το αρχείο «/&0/» είναι γραμμένο σε κωδικοποίηση UTF-8 (γραμμή /&1/) και όχι σε ελληνικά Windows (1253).^Αποθηκεύστε το ως κείμενο ANSI (Windows-1253) και δοκιμάστε ξανά. Το αρχείο δεν έγινε δεκτό.');
-- Import of collection files: the file (/&0/) holds a byte that is no Greek text (/&2/), first on line /&1/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1361, 'Το αρχείο «/&0/» δεν είναι αρχείο κειμένου: η γραμμή /&1/ έχει μη επιτρεπτό χαρακτήρα (κωδικός /&2/).^Το αρχείο δεν έγινε δεκτό.');
-- Yearly fee statement: the files were written; /&0/ the XML file's full path.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (227, 'Τα αρχεία της δήλωσης ΠΟΛ 1195 δημιουργήθηκαν στο φάκελο SCRAP.^Αρχείο XML: /&0/');
-- Yearly fee statement: a file could not be written (/&0/ the file, /&1/ the cause); the earlier file stays.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1236, 'Το αρχείο «/&0/» δεν μπόρεσε να γραφτεί:^/&1/^Δεν δημιουργήθηκε κανένα νέο αρχείο της δήλωσης.');
-- Yearly fee statement: the institution's row (FIRMA) is missing.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1237, 'Δεν βρέθηκαν τα στοιχεία της επιχείρησης (ΑΦΜ).^Συμπληρώστε τα στοιχεία του φροντιστηρίου και δοκιμάστε ξανά. Δεν γράφτηκε κανένα αρχείο.');
-- Yearly fee statement: the setting (/&0/) holds no http or https address.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1238, 'Η διεύθυνση της σελίδας δεν είναι έγκυρη διεύθυνση http ή https (ρύθμιση /&0/).');
-- Duty reminder window: the caption of the remind-again button by the days from today to the chosen date (0, 1, 2, more).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (162, 'Υπενθύμιση ξανά σήμερα');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (163, 'Υπενθύμιση αύριο');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (164, 'Υπενθύμιση μεθαύριο');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (165, 'Υπενθύμιση την ημερομηνία που επιλέξατε');
-- Duty reminder window: the operator chose a date before today (the date goes back to today).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (166, 'Η ημερομηνία της νέας υπενθύμισης δεν μπορεί να είναι πριν από τη σημερινή.^Η ημερομηνία έγινε η σημερινή.');
-- Duty reminder window: the chosen date lies after the duty's own date.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (167, 'Η νέα υπενθύμιση θα γίνει μετά την ημερομηνία της υποχρέωσης.^Η υποχρέωση θα σημειωθεί ως καθυστερημένη και θα εμφανίζεται μέχρι να δηλώσετε ότι έχει γίνει.');
-- Duty reminder window, status line: the duty falls today; its date has passed.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (168, 'Η υποχρέωση λήγει σήμερα');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (169, 'Η ημερομηνία της υποχρέωσης έχει περάσει');
-- Duty reminder window: the reminder was answered on another computer while the window was open; nothing was written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1047, 'Η υπενθύμιση απαντήθηκε στο μεταξύ από άλλον υπολογιστή.^Η απάντησή σας δεν καταχωρήθηκε. Το παράθυρο κλείνει.');
-- Deleting from the student's card: the questions of the commands and their refusals.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1, 'Η καρτέλα του σπουδαστή θα καταστραφεί μαζί με τα μαθήματα, τις χρεώσεις, το ιστορικό και το πρόγραμμά του.^Να συνεχίσω;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (2, 'Το μάθημα θα σβηστεί μαζί με τις χρεώσεις, το ιστορικό και το πρόγραμμά του.^Να συνεχίσω;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (3, 'Ο σπουδαστής θα διαγραφεί από το μάθημα (διακοπή φοίτησης). Οι χρεώσεις και το ιστορικό του μαθήματος μένουν.^Να συνεχίσω;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (6, 'Το γενικό μάθημα θα σβηστεί οριστικά μαζί με το πρόγραμμά του.^Να συνεχίσω;');
-- Cancelling the last exam: /&0/ the lesson.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (12, 'Ακύρωση εξέτασης: /&0/');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (13, 'Να ακυρωθεί η τελευταία εξέταση στο μάθημα «/&0/»;^Το μάθημα θα πάρει πίσω την τάξη που είχε πριν από την εξέταση.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (20, 'Η καταστροφή καρτέλας σπουδαστή δεν επιτρέπεται από τις ρυθμίσεις του προγράμματος.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (34, 'Επιλέξτε πρώτα το μάθημα της γραμμής του προγράμματος.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (129, 'Ο σπουδαστής έχει αριθμό μητρώου στο μάθημα αυτό και το μάθημα δεν μπορεί να σβηστεί.');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1200, 'Ο σπουδαστής έχει χρεώσεις με εισπράξεις, με αριθμό παραστατικού ή σε χρηματικό κατάλογο.^Η καρτέλα του δεν μπορεί να καταστραφεί.');
-- /&0/ the lesson whose last exam names a history line that is not there.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1201, 'Δε βρέθηκε η γραμμή ιστορικού της τελευταίας εξέτασης στο μάθημα.^Δεν άλλαξε τίποτε.');
-- Import of write-off files: the charge (/&0/) has a discount of /&1/ percent, so no amount
-- leaves it owing the reported balance; the line is refused.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1152, 'Αρχικός κωδικός Varto /&0/: η χρέωση έχει έκπτωση /&1/% και το υπόλοιπο δεν μπορεί να οριστεί');
-- Imports of collection and write-off files: the write of a line failed (/&0/ the error number,
-- /&1/ its description); nothing of the line was kept and it may be imported again.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1153, 'Η γραμμή δεν καταχωρήθηκε (/&0/ /&1/). Δεν άλλαξε τίποτα και μπορεί να εισαχθεί ξανά.');
-- Import of collection files: the charge (/&0/) has no active money-order row left to post against.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1154, 'Η χρέωση /&0/ δεν έχει ενεργή εγγραφή στις εντολές χρέωσης');
-- General-ledger export: the installation's query is refused (not a single reading statement, or it cannot run); /&0/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1212, 'Το ερώτημα εξαγωγής προς τη Γενική Λογιστική (ρύθμιση GenAccountExportQuery) δεν εκτελέστηκε:^/&0/^Ζητήστε από τον υπεύθυνο της εγκατάστασης να το διορθώσει.');
-- General-ledger and debtor exports: the file could not be made in the folder /&0/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1213, 'Δεν ήταν δυνατή η δημιουργία του αρχείου εξαγωγής στο φάκελο «/&0/».');
-- A row to be edited is held by another user (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (8, 'Η εγγραφή χρησιμοποιείται αυτή τη στιγμή από άλλο χρήστη.^Δοκιμάστε ξανά σε λίγο.');
-- Chart of accounts: the code (/&0/) is already in the chart.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (158, 'Ο κωδικός λογαριασμού /&0/ υπάρχει ήδη στο λογιστικό σχέδιο.^Δεν έγινε καμία καταχώρηση.');
-- Chart of accounts: the delete question; /&0/ the description of the account.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (159, 'Να διαγραφεί ο λογαριασμός «/&0/» από το λογιστικό σχέδιο;');
-- Chart of accounts: the title of the delete question; /&0/ the code.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (160, 'Διαγραφή λογαριασμού /&0/');
-- Chart of accounts: the account (/&0/) is carried by cash-book lines.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (161, 'Ο λογαριασμός /&0/ έχει κινήσεις στο ταμείο (και ακυρωμένες ή διαγραμμένες) και δεν μπορεί να διαγραφεί.');
-- Chart of accounts: the print file could not be made in the folder (/&0/).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1224, 'Δεν ήταν δυνατή η δημιουργία του αρχείου της εκτύπωσης στο φάκελο «/&0/».^Ελέγξτε ότι ο φάκελος υπάρχει και επιτρέπει την εγγραφή. Η εκτύπωση δεν έγινε.');
-- Chart of accounts: no program opens text files; /&0/ the file written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1225, 'Δεν βρέθηκε πρόγραμμα για το άνοιγμα αρχείων κειμένου.^Το λογιστικό σχέδιο γράφτηκε στο αρχείο «/&0/».');
-- Chart of accounts: the account (/&0/) being edited is no longer in the chart.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1226, 'Ο λογαριασμός /&0/ δεν υπάρχει πια στο λογιστικό σχέδιο: άλλος χρήστης τον άλλαξε ή τον διέγραψε.^Δεν έγινε καμία αλλαγή.');
-- Chart of accounts: the change of the account (/&0/) failed and nothing was stored; /&1/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1227, 'Η αλλαγή του λογαριασμού /&0/ δεν αποθηκεύτηκε και όλα έμειναν όπως ήταν.^/&1/');
-- Document types: the value typed into the field (/&0/) was refused; /&1/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1228, 'Η τιμή δεν έγινε δεκτή στο πεδίο /&0/ και το πεδίο κράτησε την προηγούμενη τιμή.^/&1/');
-- Document types: lowering the counter of a type; /&0/ the type, /&1/ the current counter, /&2/ the new value.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1229, 'Ο μετρητής του παραστατικού «/&0/» είναι /&1/.^Αν γίνει /&2/, θα δοθούν ξανά αριθμοί που έχουν ήδη εκδοθεί.^Να μειωθεί ο μετρητής;');
-- Document types: the changes of a row could not be stored; /&0/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1230, 'Οι αλλαγές της γραμμής του παραστατικού δεν αποθηκεύτηκαν και η γραμμή επανήλθε όπως ήταν.^/&0/');
-- Teachers' prints: the heading and caption of the ministry's teaching-staff list.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (116, 'Κατάσταση διδακτικού προσωπικού για το Υπουργείο Πολιτισμού');
-- Teachers' prints: the caption of the teachers' mailing labels.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (149, 'Ετικέτες αλληλογραφίας διδασκόντων');
-- Teachers' prints: the caption of the general list of teachers.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (174, 'Γενικός κατάλογος διδασκόντων');
-- Teachers' prints: the heading and caption of the general teaching-staff list.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (175, 'Κατάσταση διδακτικού προσωπικού');
-- A teacher's students and groups: the file could not be made in the folder /&0/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1202, 'Δεν ήταν δυνατό να δημιουργηθεί το αρχείο με τους μαθητές και τις ομάδες του καθηγητή στον φάκελο «/&0/».');
-- A teacher's students and groups: no program opens text files; /&0/ the file written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1203, 'Δεν βρέθηκε πρόγραμμα για το άνοιγμα αρχείων κειμένου.^Οι μαθητές και οι ομάδες του καθηγητή γράφτηκαν στο αρχείο «/&0/».');
-- The payment dialog: title and question of the temporary receipt on the supervisor's drive.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (234, 'Προσωρινή απόδειξη');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (235, 'Βρέθηκε ο δίσκος του επόπτη.^Να γραφτεί η απόδειξη ως προσωρινή απόδειξη στο δίσκο του επόπτη;');
-- The automatic issue of receipts, lines of its log: a student passed by (/&0/ the student, /&1/ the amount).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1155, '/&0/: παραλείπεται, ποσό /&1/');
-- ... a document that was not issued (/&0/ the student, /&1/ the reason).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1156, '/&0/: δεν εκδόθηκε παραστατικό. /&1/');
-- ... the reason when the payment dialog gives none.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1157, 'Η αποθήκευση δεν ολοκληρώθηκε');
-- The temporary receipt: the supervisor's database lacks what it needs (/&0/ what).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1158, 'Η βάση του επόπτη (SuperVisor.mdb) δεν έχει /&0/.^Η προσωρινή απόδειξη δεν γράφτηκε.');
-- The temporary receipt could not be written (/&0/ the reason); nothing was stored.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1159, 'Η προσωρινή απόδειξη δεν γράφτηκε και δεν άλλαξε τίποτα.^/&0/');
-- Exams of a general lesson: the grades or the rank are not written as they must be (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (46, 'Οι βαθμοί δεν είναι σωστοί.^Οι βαθμοί γράφονται με ψηφία και το πολύ ένα κόμμα (π.χ. 8,5) και η κλίμακα μόνο με τα γράμματα A B C D E F και τα σύμβολα + -.');
-- Student history: the question before a line is marked deleted (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (113, 'Να σβηστεί η καταχώρηση από το ιστορικό;');
-- Student history: a value typed into a cell was refused; /&0/ the text typed, /&1/ the column, /&2/ the rule.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1127, 'Η τιμή «/&0/» δεν γίνεται δεκτή στη στήλη «/&1/».^/&2/^Το κελί κράτησε την προηγούμενη τιμή.');
-- Student history: the rule of a grade cell (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1128, 'Οι βαθμοί γράφονται με ψηφία και το πολύ ένα κόμμα (π.χ. 12,5).');
-- Student history: the rule of a rank cell (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1129, 'Η κλίμακα γράφεται μόνο με τα γράμματα A B C D E F και τα σύμβολα + -.');
-- Student history: the rule of a date cell (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1130, 'Η ημερομηνία γράφεται ηη/μμ/εεεε και πρέπει να είναι υπαρκτή.');
-- Student history: the rule of a number cell (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1131, 'Η στήλη δέχεται μόνο αριθμό.');
-- Student history: the rule of a school-year cell (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1132, 'Το σχολικό έτος γράφεται εεεε-εεεε με δύο διαδοχικά έτη (π.χ. 2024-2025).');
-- Student history: the rule of a text cell; /&0/ the characters the column holds.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1133, 'Η στήλη χωράει το πολύ /&0/ χαρακτήρες.');
-- Student history: the change of a line could not be stored; /&0/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1134, 'Η αλλαγή της γραμμής του ιστορικού δεν αποθηκεύτηκε και η γραμμή επανήλθε όπως ήταν.^/&0/');
-- Exams of a general lesson: another user changed the exam while the window was open (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1135, 'Τα στοιχεία της εξέτασης άλλαξαν από άλλο χρήστη όσο ήταν ανοιχτό το παράθυρο.^Δεν αποθηκεύτηκε τίποτα. Κλείστε το παράθυρο και ανοίξτε το ξανά για να δείτε τα τωρινά στοιχεία.');
-- Exams of a general lesson: the enrolment is no longer there (no parameters).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1136, 'Η εγγραφή στο μάθημα δεν υπάρχει πια (σβήστηκε από άλλο χρήστη).^Δεν αποθηκεύτηκε τίποτα.');
-- Partners: deleting a partner (176 the title, /&0/ the partner's name; 177 the question).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (176, 'Διαγραφή συνεργάτη: /&0/');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (177, 'Να διαγραφεί ο συνεργάτης;^Οι σχέσεις του με σπουδαστές θα διαγραφούν επίσης.');
-- Partners: removing a linked student (/&0/ the student and lesson): 178 the question, 179 the title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (178, 'Να αφαιρεθεί ο σπουδαστής /&0/ από τον κατάλογο σχετιζόμενων του συνεργάτη;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (179, 'Αφαίρεση: /&0/');
-- Partners: the caption of the mailing labels.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (180, 'Ετικέτες αλληλογραφίας συνεργατών');
-- Partners: linking an enrolment that is no longer there.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1214, 'Η εγγραφή του σπουδαστή δεν βρέθηκε (ίσως διαγράφηκε).^Ο σπουδαστής δεν προστέθηκε στους σχετιζόμενους.');
-- Partners: linking an enrolment that the partner holds already; /&0/ the student and lesson.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1215, 'Ο σπουδαστής /&0/ είναι ήδη στους σχετιζόμενους του συνεργάτη.^Δεν προστέθηκε ξανά.');
-- Partners' report: no new file could be made; /&0/ the folder.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1216, 'Δεν δημιουργήθηκε το αρχείο της εκτύπωσης στο φάκελο:^/&0/');
-- Partners' report: the file was written but nothing opened it; /&0/ the file.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1217, 'Η εκτύπωση γράφτηκε στο αρχείο:^/&0/^αλλά δεν άνοιξε κανένα πρόγραμμα για να την εμφανίσει.');
-- Partners: a partner or link changed by another user while the window wrote it.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1218, 'Ο συνεργάτης δεν υπάρχει πλέον (ίσως τον διέγραψε άλλος χρήστης).');
-- Student lists, new category: the name (/&0/) is taken by a category or group.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (185, 'Υπάρχει ήδη κατηγορία ή ομάδα με το όνομα «/&0/».^Ναι: να προστεθούν σε αυτήν οι μαθητές του καταλόγου.^Όχι: θα δώσετε άλλο όνομα.');
-- Its title; /&0/ the name.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (186, 'Κατηγορία «/&0/»');
-- The mark of a category in GROUPS.Category.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (187, 'Κατηγορία');
-- The first line of a new category's comments; /&0/ the date.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (188, 'Από κατάλογο μαθητών της /&0/ με τα κριτήρια:');
-- A new category (/&0/) made with /&1/ students.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (189, 'Δημιουργήθηκε η κατηγορία «/&0/» με /&1/ μαθητές.');
-- Its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (190, 'Νέα κατηγορία μαθητών');
-- /&0/ students added to the existing category /&1/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (191, 'Προστέθηκαν /&0/ μαθητές στην κατηγορία «/&1/».');
-- Its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (192, 'Προσθήκη σε κατηγορία');
-- The prompt for a new category's name.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (193, 'Δώστε το όνομα της νέας κατηγορίας μαθητών:');
-- Its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (194, 'Νέα κατηγορία μαθητών');
-- The prompt for a new student set's name.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (197, 'Δώστε το όνομα του νέου συνόλου μαθητών:');
-- Its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (198, 'Νέο σύνολο μαθητών');
-- Student lists, new set: the name (/&0/) is taken by a set.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (199, 'Υπάρχει ήδη σύνολο με το όνομα «/&0/».^Ναι: να προστεθούν σε αυτό οι εγγραφές του καταλόγου.^Όχι: θα δώσετε άλλο όνομα.');
-- Its title; /&0/ the name.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (200, 'Σύνολο «/&0/»');
-- A new set (/&0/) made with /&1/ enrolments.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (201, 'Δημιουργήθηκε το σύνολο «/&0/» με /&1/ εγγραφές.');
-- Its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (202, 'Νέο σύνολο μαθητών');
-- /&0/ enrolments added to the existing set /&1/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (203, 'Προστέθηκαν /&0/ εγγραφές στο σύνολο «/&1/».');
-- Its title.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (204, 'Προσθήκη σε σύνολο');
-- User lists: the chosen students give no row; no file is made.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1082, 'Ο κατάλογος δεν έχει κανέναν μαθητή.^Δεν δημιουργήθηκε αρχείο.');
-- User lists: the list type (/&0/) holds a field (/&1/) that is no longer offered.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1083, 'Ο τύπος καταλόγου «/&0/» περιέχει πεδίο που δεν προσφέρεται πια (/&1/).^Ο κατάλογος δεν δημιουργήθηκε· φτιάξτε νέο τύπο καταλόγου.');
-- Student lists, category or set: the writing failed and nothing was stored; /&0/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1084, 'Η καταχώρηση δεν έγινε και δεν αποθηκεύτηκε τίποτα.^/&0/');
-- User lists: the list could not be made; /&0/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1085, 'Ο κατάλογος δεν δημιουργήθηκε.^/&0/');
-- Teacher's document folder: the rename after the teacher's new name was refused (/&0/ the new name, /&1/ the folder kept).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1048, 'Ο φάκελος εγγράφων του καθηγητή δεν πήρε το νέο όνομα^/&0/^(ίσως είναι ανοιχτό κάποιο αρχείο του). Χρησιμοποιείται με το παλιό του όνομα:^/&1/');
-- Teacher's document folder: it could not be made (/&0/ its path); nothing is opened or scanned.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1049, 'Δεν ήταν δυνατή η δημιουργία του φακέλου εγγράφων του καθηγητή:^/&0/^Ελέγξτε ότι ο φάκελος των καθηγητών υπάρχει και επιτρέπει την εγγραφή.');
-- Certificate of studies: the heading of the enrolment's history (its columns).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (71, ' Κίνηση     Ημ/νία   Αρ. μητρώου Τάξη         Καθηγητής       Παρατηρήσεις');
-- Certificate of studies: the placeholder words of the template that a word processor may break
-- over two lines, separated by commas.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (72, 'Λ_ΑΓΜ,Λ_ΟΗ,Λ_ΤΟΥΤΗΣ,Λ_ΣΠΟΥΔΑΣΤΗΣ,Λ_ΜΑΘΗΤΗΣ,Λ_ΕΠΩΝΥΜΟ,Λ_ΟΝΟΜΑ,Λ_ΠΑΤΡΩΝΥΜΟ,Λ_ΓΠΑΤΡΩΝΥΜΟ,Λ_ΗΜΓΕΝ,Λ_ΕΤΟΣΓΕΝ,Λ_ΤΟΠΟΣΓΕΝ,Λ_ΟΔΟΣ,Λ_ΠΟΛΗ,Λ_ΤΚ,Λ_ΣΧΟΛΗ,Λ_ΜΑΘΗΜΑ,Λ_ΑΤ,Λ_ΑΦΜ,Λ_ΔΟΥ,Λ_ΙΣΤΟΡΙΚΟ,Λ_ΓΕΝΜΑΘ');
-- Certificate of studies: the file filter of the choice of the word processor (a program file).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (73, 'Προγράμματα (*)');
-- Certificate of studies: the title of the choice of the word processor.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (74, 'Επιλογή κειμενογράφου');
-- Certificate of studies: the heading of the student's general lessons (its columns).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (75, ' Ημ/νία    Γενικό μάθημα               Βαθμός    Παρατηρήσεις');
-- Certificate of studies: the students' window shows no student or no special-lesson enrolment.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1139, 'Για τη βεβαίωση σπουδών επιλέξτε στην καρτέλα σπουδαστή τον σπουδαστή και την εγγραφή του σε ειδικό μάθημα.');
-- Certificate of studies: the template /&0/ is missing or cannot be read.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1140, 'Το πρότυπο της βεβαίωσης σπουδών «/&0/» δεν βρέθηκε ή δεν διαβάζεται.^Δεν έγινε βεβαίωση.');
-- Certificate of studies: no free certificate file name in the folder /&0/.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1141, 'Δεν υπάρχει ελεύθερο όνομα αρχείου βεβαίωσης (PI000001.RTF έως PI999999.RTF) στον φάκελο «/&0/».^Δεν έγινε βεβαίωση.');
-- Certificate of studies: the certificate file /&0/ could not be made or written.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1142, 'Το αρχείο της βεβαίωσης «/&0/» δεν γράφτηκε.^Δεν έγινε βεβαίωση.');
-- Certificate of studies: the word processor /&0/ did not start; /&1/ the document it was given.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1143, 'Ο κειμενογράφος «/&0/» δεν ξεκίνησε.^Το έγγραφο είναι το «/&1/».');
-- Certificate of studies: the word processor /&0/ is no absolute path of an existing program.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1144, 'Ο κειμενογράφος «/&0/» δεν βρέθηκε.^Επιλέξτε το πρόγραμμα με ολόκληρη τη διαδρομή του («Θέσεως κειμενογράφου»).');
-- The older income and expense entry: no account chosen at save.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (45, 'Δεν επιλέξατε κωδικό λογαριασμού.^Επιλέξτε λογαριασμό από τη λίστα. Δεν καταχωρήθηκε τίποτε.');
-- The older income and expense entry: the save failed (/&0/ what went wrong); nothing stored, no number used.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1177, 'Η καταχώρηση απέτυχε:^/&0/^Δεν καταχωρήθηκε τίποτε και δεν δεσμεύτηκε αριθμός. Τα στοιχεία έμειναν στο παράθυρο· δοκιμάστε ξανά.');
-- SMS folder: clearing the operator's whole folder (question and title).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (230, 'Να αφαιρεθούν όλοι οι παραλήπτες από το χαρτοφύλακα SMS;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (231, 'Καθάρισμα χαρτοφύλακα SMS');
-- SMS folder: removing the recipients without a phone (question and title).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (232, 'Να αφαιρεθούν από το χαρτοφύλακα οι παραλήπτες χωρίς τηλέφωνο;');
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (233, 'Κενά τηλέφωνα');
-- SMS folder: no list folder of the SMS sender was found; the message was stored, nothing was handed over.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1652, 'Δε βρέθηκε ο φάκελος λιστών του προγράμματος αποστολής SMS.^Το μήνυμα αποθηκεύτηκε, αλλά η λίστα δεν παραδόθηκε για αποστολή.^Ορίστε το φάκελο στη ρύθμιση SMSListSendPath.');
-- SMS folder: the list was put in the list folder but no SMS sender program was found; /&0/ the list file.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1653, 'Δε βρέθηκε το πρόγραμμα αποστολής SMS.^Η λίστα /&0/ βρίσκεται στο φάκελο λιστών.^Ορίστε το πρόγραμμα στη ρύθμιση ParlinoProgram.');
-- SMS folder: the list file could not be written or copied; /&0/ the file.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1654, 'Δεν ήταν δυνατό να γραφτεί η λίστα SMS /&0/.^Το μήνυμα αποθηκεύτηκε, αλλά η λίστα δεν παραδόθηκε για αποστολή.');
-- SMS folder: the phone was kept in the folder but not written to the card; /&0/ the reason.
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (1655, 'Το τηλέφωνο άλλαξε στο χαρτοφύλακα, αλλά όχι στην καρτέλα του παραλήπτη.^/&0/');
