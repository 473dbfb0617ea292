-- The codes of the kinds of tax of the e-invoice platform.
INSERT INTO MDTaxTypeCodeList (ID, TaxTypeID, Code, Description) VALUES (1, 1, '1', 'Περιπτ. β’ - Τόκοι - 15%');
INSERT INTO MDTaxTypeCodeList (ID, TaxTypeID, Code, Description) VALUES (2, 1, '3', 'Περιπτ. δ’ - Αμοιβές - 20%');
INSERT INTO MDTaxTypeCodeList (ID, TaxTypeID, Code, Description) VALUES (3, 4, '1', 'Συντελεστής 1,2%');
