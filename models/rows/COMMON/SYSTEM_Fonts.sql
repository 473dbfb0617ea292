-- Fonts are kept only for controls that have a row here: the document text of the template
-- editor and of the document preview (the receipt print font), and the tax register's header.

INSERT INTO SYSTEM_Fonts (OBJECT_NAME, fName, fSize, fBold, fItalic, fUnderline, fStrike, fWeight, fCharset) VALUES ('frmT_APOD.Text1', 'DejaVu Sans Mono', 10, 0, 0, 0, 0, 400, 161);
INSERT INTO SYSTEM_Fonts (OBJECT_NAME, fName, fSize, fBold, fItalic, fUnderline, fStrike, fWeight, fCharset) VALUES ('frmG_InvShow.Text1', 'DejaVu Sans Mono', 10, 0, 0, 0, 0, 400, 161);
INSERT INTO SYSTEM_Fonts (OBJECT_NAME, fName, fSize, fBold, fItalic, fUnderline, fStrike, fWeight, fCharset) VALUES ('frmR_TaxBook.HFG', 'DejaVu Sans Mono', 10, 0, 0, 0, 0, 400, 161);
