-- REPORTS/TEMPLATE.MDB: the template tables whose fields the report work tables copy. The reports
-- that need a work table add their template table here.

-- The lines of a registry book: the work table of a book being made, and every archived book
-- table of YPPOBOOK.MDB, have these fields in this order. AA, AM and PAGENO are given when the book
-- is printed.
CREATE TABLE YPPO_BOOK (
    INSTANCE_ID DOUBLE,
    AGM DOUBLE,
    AA INTEGER,
    AM INTEGER,
    NAME TEXT(100),
    NAME_INDEX TEXT(100),
    FNAME TEXT(30),
    ETOSGEN TEXT(4),
    ADDRESS TEXT(60),
    HMEG DATETIME,
    CLASSNAME TEXT(50),
    CLASSORDER INTEGER,
    TEACHER TEXT(50),
    MAUHMA TEXT(50),
    PARAT TEXT(250),
    LESSONORDER INTEGER,
    SXOLH TEXT(50),
    TMHMA TEXT(50),
    PAGENO INTEGER,
    LessonID INTEGER DEFAULT 0,
    K_MASTER_TEACH_CODE INTEGER DEFAULT 0,
    M_ETHSIA_ETHSIA_ID INTEGER DEFAULT 0,
    M_ETHSIA_LASTISTID INTEGER DEFAULT 0,
    BranchID INTEGER DEFAULT 0,
    SchoolID INTEGER DEFAULT 0
);
CREATE INDEX AGM ON YPPO_BOOK (AGM);
