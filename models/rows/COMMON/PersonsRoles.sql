-- Roles of operators. The administrators' role may run every operation.

INSERT INTO PersonsRoles (ID, NAME, HIDDEN, OperationsExcluded) VALUES (1, 'Διαχειριστής', 0, '');
