-- The kinds of enrolment.
INSERT INTO TYPOI_EGGR (ID, DESCRIPT) VALUES (1, 'Αρχάριος');
INSERT INTO TYPOI_EGGR (ID, DESCRIPT) VALUES (2, 'Επανεγγραφή (συνεχίζει)');
INSERT INTO TYPOI_EGGR (ID, DESCRIPT) VALUES (3, 'Υπό κατάταξη');
INSERT INTO TYPOI_EGGR (ID, DESCRIPT) VALUES (4, 'Από Μετεγγραφή');
