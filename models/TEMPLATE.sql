-- REPORTS/TEMPLATE.MDB: the template tables whose fields the report work tables copy. The reports
-- that need a work table add their template table here.

-- The lines of a registry book: every book table of YPPOBOOK.MDB has these fields.
CREATE TABLE YPPO_BOOK (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    LineNo INTEGER,
    AGM INTEGER,
    EPVNYMO TEXT(50),
    ONOMA TEXT(50),
    PATRVNYMO TEXT(50),
    LessonID INTEGER DEFAULT 0,
    K_MASTER_TEACH_CODE INTEGER DEFAULT 0,
    M_ETHSIA_LASTISTID INTEGER DEFAULT 0,
    M_ETHSIA_ETHSIA_ID INTEGER DEFAULT 0,
    BranchID INTEGER DEFAULT 0,
    SchoolID INTEGER DEFAULT 0,
    Comments LONGTEXT
);
CREATE INDEX AGM ON YPPO_BOOK (AGM);
