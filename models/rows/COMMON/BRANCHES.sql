-- The first branch, whose database is P001.MDB; its registry books go to the default YPPOBOOK.MDB.

INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, YPPOBook, ACTIVE, USERSALLOW) VALUES (1, 'Κεντρικό', 'P001.MDB', NULL, 1, NULL);
