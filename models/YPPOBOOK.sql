-- YPPOBOOK.MDB: the registry-book database of a branch, where the ministry registry books are
-- archived. A new data folder starts with it empty: the registry-book work adds its tables.

-- The registry books: one row per printed book, whose lines are the table TableName (the branch
-- code in its first three characters, one more character, "-", the creation date YYYY/MM/DD and
-- the time; "DEL" in front for a deleted book). A supplementary book names its main book in
-- ParentID and ParentTableName, a main book itself.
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
    ShortOrder INTEGER
);
