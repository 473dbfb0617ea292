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

-- Teachers' pay (a), by lessons, groups and absences: one row per enrolment of a teacher's lesson,
-- per group the teacher leads and per absence or bonus in the period. kName, SName, SComments and
-- mMauhma are padded with blanks to the widths the report prints.
CREATE TABLE KM1 (
    kName TEXT(50),
    kETID INTEGER,
    SMark TEXT(1),
    SName TEXT(50),
    SHmeg DATETIME,
    SHmDiagr DATETIME,
    SPayMode TEXT(50),
    SPoson CURRENCY,
    SHours DOUBLE,
    STotal CURRENCY,
    SComments TEXT(50),
    kMonthPay CURRENCY,
    mMauhma TEXT(50),
    ID INTEGER,
    kKraDRX CURRENCY,
    kKraPos DOUBLE,
    kHourPay CURRENCY,
    kStudPay CURRENCY
);

-- Teachers' pay (b), from collected charges: one row per charge of a teacher's lesson in the
-- period, with the net charge, the amount paid and the teacher's share.
CREATE TABLE KM2 (
    sM_ET_ID INTEGER,
    sMark TEXT(1),
    sName TEXT(50),
    sHmeg DATETIME,
    sHmDiagr DATETIME,
    mMauhma TEXT(50),
    kName TEXT(50),
    kMonthPay CURRENCY,
    kKraDRX CURRENCY,
    kKraPos DOUBLE,
    dID INTEGER,
    dXre CURRENCY,
    dPis CURRENCY,
    dTotal CURRENCY,
    dHmXre DATETIME,
    dHmPis DATETIME,
    dAitia TEXT(60)
);
