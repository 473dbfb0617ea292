-- The VAT categories of the e-invoice platform, by the platform's own numbers. Category 7 (no VAT)
-- is what receipts for tuition carry; 8 marks entries outside VAT (pay, depreciation).

INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (1, 24, 'ΦΠΑ 24%', 1);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (2, 13, 'ΦΠΑ 13%', 2);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (3, 6, 'ΦΠΑ 6%', 3);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (4, 17, 'ΦΠΑ 17%', 4);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (5, 9, 'ΦΠΑ 9%', 5);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (6, 4, 'ΦΠΑ 4%', 6);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (7, 0, 'Άνευ ΦΠΑ', 7);
INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) VALUES (8, 0, 'Εγγραφές χωρίς ΦΠΑ (μισθοδοσία, αποσβέσεις)', 8);
