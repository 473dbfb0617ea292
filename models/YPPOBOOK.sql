-- YPPOBOOK.MDB: the registry-book database of a branch, where the ministry registry books are
-- archived. A new data folder starts with it empty: the registry-book work adds its tables.

-- The registry books: one row per printed book, whose lines are the table TableName (the branch
-- code in its first three characters, one more character, "-", the creation date YYYY/MM/DD and
-- the time; "DEL" in front for a deleted book). A supplementary book names its main book in
-- ParentID and ParentTableName, a main book itself. Semester is "A" or "B"; From and To bound the
-- enrolment period of the book, ExFrom and ExTo its promotion period.
CREATE TABLE REGIST (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ParentID INTEGER,
    ParentTableName TEXT(50),
    TableName TEXT(50),
    Title TEXT(255),
    SchoolYear TEXT(9),
    OtherInfo TEXT(255),
    BranchID INTEGER,
    SchoolID INTEGER,
    ShortOrder INTEGER,
    Stamp DATETIME,
    "SQL" LONGTEXT,
    SumText LONGTEXT,
    Semester TEXT(1),
    SchoolsAll YESNO DEFAULT 0,
    "From" DATETIME,
    "To" DATETIME,
    ExFrom DATETIME,
    ExTo DATETIME,
    PrintDate TEXT(50),
    "User" TEXT(50),
    IsChild YESNO DEFAULT 0,
    CertifiedLocked YESNO DEFAULT 0
);
