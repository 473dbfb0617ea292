-- The student fields that operators may put in their own lists: each a plain column of the view
-- UserListStudents of the branch database (the program checks that it is one before it runs a list).

INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (1, 'Α.Μ.', 'AGM', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (2, 'Επώνυμο', 'EPVNYMO', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (3, 'Όνομα', 'ONOMA', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (4, 'Πατρώνυμο', 'PATRVNYMO', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (5, 'Μητρώνυμο', 'MHTRVNYMO', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (6, 'Ημ. γέννησης', 'BIRTHDATE', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (7, 'Τόπος γέννησης', 'TOPOSGEN', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (8, 'Οδός', 'ODOS', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (9, 'Τ.Κ.', 'TK', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (10, 'Πόλη', 'POLH', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (11, 'Τηλέφωνα', 'THLEFVNA', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (12, 'Τηλ. κιν.', 'ADV_SMSPHONE', 'UserListStudents');
INSERT INTO ReportFields (ID, FieldLabel, FieldName, TableName) VALUES (13, 'Email', 'EMAIL', 'UserListStudents');
