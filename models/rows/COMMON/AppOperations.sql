-- The operations that the rights check guards: number, name and the group they belong to (the
-- menu of the main window, or the window that asks).

INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (1, 'Σπουδαστές', 'Φάκελοι');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (2, 'Καθηγητές', 'Φάκελοι');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (3, 'Ομάδες', 'Φάκελοι');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (4, 'Συνεργάτες κ.α.', 'Φάκελοι');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (5, 'Ταμείο', 'Οικονομικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (6, 'Καταχώρηση εσόδων - εξόδων myDATA', 'Οικονομικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (7, 'Συνοπτική γενική εικόνα', 'Οικονομικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (8, 'Πρόβλεψη εσόδων', 'Οικονομικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (9, 'Οφειλές', 'Οικονομικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (10, 'Δημιουργία καταλόγων κ.τ.λ.', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (11, 'Εξετασθέντες στα ειδικά', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (12, 'Εξετασθέντες στα γενικά', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (13, 'Μαθητολόγια', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (14, 'Μητρώο σπουδαστών', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (15, 'Απουσιολόγιο', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (16, 'Αρχείο στατιστικών', 'Στατιστικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (17, 'Σύνολα {Sets}', 'Γραφείο');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (18, 'Επιλογή σχολής και παραρτήματος', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (19, 'Διαμόρφωση απόδειξης', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (20, 'Υπολογισμός κέρδους ανά διδάσκοντα', 'Στατιστικά');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (21, 'Στοιχεία ιδρύματος - μετρητές', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (22, 'Αρχείο μαθημάτων', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (23, 'Λογιστικό σχέδιο', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (24, 'Διάφορα (χειριστές, μεταβλητές, εκτυπωτές, αργίες)', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (25, 'Φάκελος SMS (Parlino)', 'Εργαλεία');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (83, 'Πληροφορίες', 'Βοήθεια');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (85, 'Προηγούμενα σχολικά έτη', 'Επιλογή σχολής και παραρτήματος');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (86, 'Αλλαγή παραρτήματος', 'Επιλογή σχολής και παραρτήματος');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (87, 'Αλλαγή σχολής', 'Επιλογή σχολής και παραρτήματος');
INSERT INTO AppOperations (ID, Name, TeamDefinition) VALUES (138, 'Μετάβαση στο νέο σχολικό έτος', 'Εργασίες έναρξης');
