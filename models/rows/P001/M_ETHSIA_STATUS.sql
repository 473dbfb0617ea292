-- The status signs of an enrolment.
INSERT INTO M_ETHSIA_STATUS (SIGN, DESCRIPT) VALUES ('+', 'Εγγεγραμμένος');
INSERT INTO M_ETHSIA_STATUS (SIGN, DESCRIPT) VALUES ('-', 'Διέκοψε τη φοίτηση');
INSERT INTO M_ETHSIA_STATUS (SIGN, DESCRIPT) VALUES ('X', 'Διαγραμμένη εγγραφή');
