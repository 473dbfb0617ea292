-- The operations that the rights check guards: number, name, the group they belong to (the menu
-- of the main window, or the window that asks) and the program above the groups.

INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (1, 'Σπουδαστές', 'Φάκελοι', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (2, 'Καθηγητές', 'Φάκελοι', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (3, 'Ομάδες', 'Φάκελοι', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (4, 'Συνεργάτες κ.α.', 'Φάκελοι', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (5, 'Ταμείο', 'Οικονομικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (6, 'Καταχώρηση εσόδων - εξόδων myDATA', 'Οικονομικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (7, 'Συνοπτική γενική εικόνα', 'Οικονομικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (8, 'Πρόβλεψη εσόδων', 'Οικονομικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (9, 'Οφειλές', 'Οικονομικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (10, 'Δημιουργία καταλόγων κ.τ.λ.', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (11, 'Εξετασθέντες στα ειδικά', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (12, 'Εξετασθέντες στα γενικά', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (13, 'Μαθητολόγια', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (14, 'Μητρώο σπουδαστών', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (15, 'Απουσιολόγιο', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (16, 'Αρχείο στατιστικών', 'Στατιστικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (17, 'Σύνολα {Sets}', 'Γραφείο', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (18, 'Επιλογή σχολής και παραρτήματος', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (19, 'Διαμόρφωση απόδειξης', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (20, 'Υπολογισμός κέρδους ανά διδάσκοντα', 'Στατιστικά', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (21, 'Στοιχεία ιδρύματος - μετρητές', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (22, 'Αρχείο μαθημάτων', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (23, 'Λογιστικό σχέδιο', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (24, 'Διάφορα (χειριστές, μεταβλητές, εκτυπωτές, αργίες)', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (25, 'Φάκελος SMS (Parlino)', 'Εργαλεία', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (65, 'Καρτέλα σπουδαστή: ειδικά μαθήματα', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (66, 'Καρτέλα σπουδαστή: γενικά μαθήματα', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (67, 'Καρτέλα σπουδαστή: οικονομικά', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (68, 'Καρτέλα σπουδαστή: ομάδες', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (69, 'Καρτέλα σπουδαστή: πρόγραμμα', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (70, 'Καρτέλα σπουδαστή: υποχρεώσεις', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (71, 'Καρτέλα σπουδαστή: εγγραφή σχολίων', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (72, 'Καρτέλα σπουδαστή: ενδελεχής αναζήτηση', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (73, 'Καρτέλα σπουδαστή: επιλογή όλων ή ενεργών', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (83, 'Πληροφορίες', 'Βοήθεια', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (85, 'Προηγούμενα σχολικά έτη', 'Επιλογή σχολής και παραρτήματος', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (86, 'Αλλαγή παραρτήματος', 'Επιλογή σχολής και παραρτήματος', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (87, 'Αλλαγή σχολής', 'Επιλογή σχολής και παραρτήματος', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (138, 'Μετάβαση στο νέο σχολικό έτος', 'Εργασίες έναρξης', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (106, 'Νέος καθηγητής', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (107, 'Διόρθωση στοιχείων καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (108, 'Διαγραφή καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (109, 'Νέο μάθημα καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (110, 'Διόρθωση μαθήματος καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (111, 'Διαγραφή μαθήματος καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (112, 'Φάκελος εγγράφων καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (113, 'SMS σε καθηγητή', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (114, 'Εκτυπώσεις καθηγητών', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (115, 'Καρτέλα «Μαθήματα»', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (116, 'Καρτέλα «Μαθητές / Ομάδες»', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (117, 'Καρτέλα «Οικονομικά»', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (118, 'Καρτέλα «Μειώσεις»', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (119, 'Καρτέλα «Επιπλέον»', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (120, 'Καρτέλα «Μισθοδοσία»', 'Καθηγητές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (99, 'Εκτύπωση μαθητολογίου', 'Γραφείο', 'Varto 2000');

INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (135, 'Διαχείριση χειριστών', 'Διάφορα', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (136, 'Μεταβλητές συστήματος', 'Διάφορα', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (137, 'Αργίες', 'Διάφορα', 'Varto 2000');

INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (51, 'Εισπράξεις - έκδοση παραστατικών', 'Οικονομικά', 'Varto 2000');

INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (39, 'Τίτλοι σπουδών', 'Σπουδαστές', 'Varto 2000');

INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (52, 'Καρτέλα σπουδαστή: διόρθωση χρεώσεων', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (95, 'Διόρθωση χρεώσεων: σήμανση για σβήσιμο', 'Σπουδαστές', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (121, 'Καρτέλα «Μαθητές» ομάδας', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (122, 'Καρτέλα «Πρόγραμμα» ομάδας', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (123, 'Καρτέλα «Γενικά» ομάδας', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (124, 'Νέα ομάδα ή κατηγορία', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (125, 'Διόρθωση ομάδας ή κατηγορίας', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (126, 'Διαγραφή ομάδας ή κατηγορίας', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (127, 'Αφαίρεση σπουδαστών από ομάδα', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (128, 'Προσθήκη σπουδαστή σε ομάδα', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (129, 'Προσθήκη γραμμής προγράμματος ομάδας', 'Ομάδες', 'Varto 2000');
INSERT INTO AppOperations (ID, Name, TeamDefinition, ContainerDefinition) VALUES (130, 'Διαγραφή γραμμής προγράμματος ομάδας', 'Ομάδες', 'Varto 2000');
