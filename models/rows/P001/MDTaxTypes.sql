-- The kinds of tax other than VAT of the e-invoice platform.
INSERT INTO MDTaxTypes (TaxTypeID, Description) VALUES (1, 'Παρακράτηση φόρου');
INSERT INTO MDTaxTypes (TaxTypeID, Description) VALUES (2, 'Τέλη');
INSERT INTO MDTaxTypes (TaxTypeID, Description) VALUES (3, 'Λοιποί φόροι');
INSERT INTO MDTaxTypes (TaxTypeID, Description) VALUES (4, 'Χαρτόσημο');
INSERT INTO MDTaxTypes (TaxTypeID, Description) VALUES (5, 'Κρατήσεις');
