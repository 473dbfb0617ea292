-- The titles of a teacher for a lesson.
INSERT INTO K_RANKS (ID, RANK) VALUES (1, 'Καθηγητής');
INSERT INTO K_RANKS (ID, RANK) VALUES (2, 'Βοηθός καθηγητή');
INSERT INTO K_RANKS (ID, RANK) VALUES (3, 'Επιμελητής');
INSERT INTO K_RANKS (ID, RANK) VALUES (4, 'Ωρομίσθιος');
