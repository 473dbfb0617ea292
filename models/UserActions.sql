-- UserActions.MDB: the user-action log of a data folder. Every operation that changes data adds
-- one row: who, where and when, a title, the query that selects the rows concerned and those
-- rows as text. The main program creates the table with these two statements when the file
-- or the table is missing, so keep them as they are.

CREATE TABLE Actions (ID INTEGER CONSTRAINT ID PRIMARY KEY AUTOINCREMENT, ProgramInstanceGUID TEXT(36), Stamp DATETIME, ProgramUserID INTEGER, ProgramUserName TEXT(255), ComputerName TEXT(255), ComputerUserName TEXT(255), aPPhInstance INTEGER, ScreenActiveFormCaption TEXT(255), CurBranch INTEGER, CurSchool INTEGER, ActionTitle TEXT(255), ActionQuery TEXT(255), ActionData LONGTEXT);
CREATE INDEX UserID ON Actions (ProgramUserID);
