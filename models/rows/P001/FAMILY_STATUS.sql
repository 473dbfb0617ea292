-- The family states that a teacher's card offers.
INSERT INTO FAMILY_STATUS (FS_ID, STATUS) VALUES (1, 'Άγαμος/η');
INSERT INTO FAMILY_STATUS (FS_ID, STATUS) VALUES (2, 'Έγγαμος/η');
INSERT INTO FAMILY_STATUS (FS_ID, STATUS) VALUES (3, 'Διαζευγμένος/η');
INSERT INTO FAMILY_STATUS (FS_ID, STATUS) VALUES (4, 'Χήρος/α');
