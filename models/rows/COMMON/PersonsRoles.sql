-- Roles of operators. The two built-in operators have roles of their own, hidden from the
-- operators window's role list; the administrators' role, like theirs, excludes nothing; the other
-- operators may not maintain operators (135) or edit the settings (136).

INSERT INTO PersonsRoles (ID, NAME, HIDDEN, OperationsExcluded, Active) VALUES (1, 'Ενσωματωμένος διαχειριστής', 1, '', 1);
INSERT INTO PersonsRoles (ID, NAME, HIDDEN, OperationsExcluded, Active) VALUES (2, 'Χωρίς κωδικό', 1, '', 1);
INSERT INTO PersonsRoles (ID, NAME, HIDDEN, OperationsExcluded, Active) VALUES (3, 'Διαχειριστής', 0, '', 1);
INSERT INTO PersonsRoles (ID, NAME, HIDDEN, OperationsExcluded, Active) VALUES (4, 'Χειριστής', 0, '135,136', 1);
