-- The months of the pay run's month choice, with their names in the genitive for dates in words.
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (1, 'Ιανουάριος', 'Ιανουαρίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (2, 'Φεβρουάριος', 'Φεβρουαρίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (3, 'Μάρτιος', 'Μαρτίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (4, 'Απρίλιος', 'Απριλίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (5, 'Μάιος', 'Μαΐου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (6, 'Ιούνιος', 'Ιουνίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (7, 'Ιούλιος', 'Ιουλίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (8, 'Αύγουστος', 'Αυγούστου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (9, 'Σεπτέμβριος', 'Σεπτεμβρίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (10, 'Οκτώβριος', 'Οκτωβρίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (11, 'Νοέμβριος', 'Νοεμβρίου');
INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (12, 'Δεκέμβριος', 'Δεκεμβρίου');
