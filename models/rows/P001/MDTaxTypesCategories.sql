-- The categories of the kinds of tax of the e-invoice platform.
INSERT INTO MDTaxTypesCategories (ID, TaxTypeID, CategoryCode, Description) VALUES (1, 1, '1', 'Παρακράτηση φόρου');
INSERT INTO MDTaxTypesCategories (ID, TaxTypeID, CategoryCode, Description) VALUES (2, 4, '1', 'Χαρτόσημο');
