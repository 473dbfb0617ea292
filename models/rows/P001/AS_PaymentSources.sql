-- The payment sources of a new branch, with the e-invoice platform's codes of the ways of payment.
INSERT INTO AS_PaymentSources (ID, Description, Isdefault, SortOrder, IsCredit, DELETED, MyDataCode) VALUES (1, 'Μετρητά', 1, 1, 0, 0, '3');
INSERT INTO AS_PaymentSources (ID, Description, Isdefault, SortOrder, IsCredit, DELETED, MyDataCode) VALUES (2, 'Κάρτα', 0, 2, 0, 0, '7');
INSERT INTO AS_PaymentSources (ID, Description, Isdefault, SortOrder, IsCredit, DELETED, MyDataCode) VALUES (3, 'Επιταγή', 0, 3, 0, 0, '4');
INSERT INTO AS_PaymentSources (ID, Description, Isdefault, SortOrder, IsCredit, DELETED, MyDataCode) VALUES (4, 'Κατάθεση σε τράπεζα', 0, 4, 0, 0, '1');
INSERT INTO AS_PaymentSources (ID, Description, Isdefault, SortOrder, IsCredit, DELETED, MyDataCode) VALUES (5, 'Web banking', 0, 5, 0, 0, '6');
INSERT INTO AS_PaymentSources (ID, Description, Isdefault, SortOrder, IsCredit, DELETED, MyDataCode) VALUES (6, 'Επί πιστώσει', 0, 6, 1, 0, '5');
