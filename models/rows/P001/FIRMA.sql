-- The institution's row, to be filled in the institution data window.

INSERT INTO FIRMA (myDataBranch, AADEUserID, AADESubscriptionKey, AFM) VALUES (0, '', '', '');
