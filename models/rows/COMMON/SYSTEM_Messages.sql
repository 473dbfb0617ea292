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
-- Cash book: send every waiting document to myDATA (Retry sends, Cancel does not).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (300, 'Να σταλούν τώρα στο myDATA όλα τα παραστατικά που εκκρεμούν;^(Επανάληψη: αποστολή, Άκυρο: καμία αποστολή)');
-- A data subfolder could not be created (/&0/: its path).
INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (317, 'Δεν ήταν δυνατή η δημιουργία του φακέλου:^/&0/');
