-- Roles of operators. The administrators' role may run every operation.

INSERT INTO PersonsRoles (ID, NAME, HIDDEN, OperationsExcluded, Active) VALUES (1, 'Διαχειριστής', 0, '', 1);
