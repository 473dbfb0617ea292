-- The first school of the branch. A new branch numbers its documents through the document types
-- from the start, so the one-time move of the receipt numbering is marked done (Version22).

INSERT INTO SCHOOLS (SCHOOL_ID, NAME, APOD_PREFIX, APOD_PREFIX2, XAPOD_PREFIX, AGM, M_ET_INSTANCE, AR_APOD, AR_APOD2, DIPLOMA, TAX_AM, InvoiceForm, ApodImageName, Version22, myDataBranch) VALUES (1, 'Σχολή 1', '', '', '', 0, 0, 0, 0, 0, 0, '', '', 1, 0);
