-- The months of the pay run's month choice.
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (1, 'Ιανουάριος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (2, 'Φεβρουάριος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (3, 'Μάρτιος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (4, 'Απρίλιος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (5, 'Μάιος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (6, 'Ιούνιος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (7, 'Ιούλιος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (8, 'Αύγουστος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (9, 'Σεπτέμβριος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (10, 'Οκτώβριος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (11, 'Νοέμβριος');
INSERT INTO AS_MONTHS (MonthNO, MonthName) VALUES (12, 'Δεκέμβριος');
