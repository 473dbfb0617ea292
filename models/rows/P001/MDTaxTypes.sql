-- The kinds of tax other than VAT of the e-invoice platform; TaxDescription is what the
-- withholdings of the income and expense entry offer, by SortOrder.
INSERT INTO MDTaxTypes (TaxTypeID, Description, TaxDescription, SortOrder) VALUES (1, 'Παρακράτηση φόρου', 'Παρακράτηση φόρου', 1);
INSERT INTO MDTaxTypes (TaxTypeID, Description, TaxDescription, SortOrder) VALUES (2, 'Τέλη', 'Τέλη', 2);
INSERT INTO MDTaxTypes (TaxTypeID, Description, TaxDescription, SortOrder) VALUES (3, 'Λοιποί φόροι', 'Λοιποί φόροι', 3);
INSERT INTO MDTaxTypes (TaxTypeID, Description, TaxDescription, SortOrder) VALUES (4, 'Χαρτόσημο', 'Χαρτόσημο', 4);
INSERT INTO MDTaxTypes (TaxTypeID, Description, TaxDescription, SortOrder) VALUES (5, 'Κρατήσεις', 'Κρατήσεις', 5);
