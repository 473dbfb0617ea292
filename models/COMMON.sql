-- COMMON.MDB: the common database of a data folder, shared by every branch.
-- It holds the operators and their roles, the catalogue of guarded operations, the branches,
-- the settings, the message catalogue, the stored SQL texts, the stations, fonts and window
-- places, the SMS queue and the records that link students across branches.
-- Column types keep the field-type names of the Jet databases (see README.md).

-- Stored SQL texts, fetched by number. Placeholders "/&0/", "/&1/", ... are filled by the caller.
CREATE TABLE PHRASES (
    ID INTEGER NOT NULL DEFAULT 0,
    PHRASE LONGTEXT,
    Comments LONGTEXT
);
CREATE UNIQUE INDEX ID ON PHRASES (ID);

-- Message catalogue: numbered texts shown to the operator. "^" and the pilcrow stand for a line
-- break; placeholders as in PHRASES.
CREATE TABLE SYSTEM_Messages (
    SYS_MES_ID INTEGER NOT NULL DEFAULT 0,
    message LONGTEXT,
    USEREDIT YESNO DEFAULT 0
);
CREATE UNIQUE INDEX SYS_MES_ID ON SYSTEM_Messages (SYS_MES_ID);

-- Global settings, one line per setting. LINE_TYPE: N number, B yes/no, D date (dd/mm/yyyy),
-- S text, s text in which %DBPATH%, %DBFULLNAME% and %COMMONAPPDATA% are expanded.
-- Setting names are compared without regard to case.
CREATE TABLE SYSTEM_ZQ (
    LINE_NO INTEGER,
    LINE_NAME TEXT(50) COLLATE NOCASE,
    LINE_VALUE LONGTEXT,
    LINE_TYPE TEXT(1),
    USEREDIT YESNO DEFAULT 0,
    COMMENTS TEXT(255)
);
CREATE UNIQUE INDEX LINE_NAME ON SYSTEM_ZQ (LINE_NAME);

-- A branch's own value of a setting; it wins over the global line of SYSTEM_ZQ.
CREATE TABLE SystemLocal (
    LINE_NAME TEXT(50) COLLATE NOCASE,
    BranchID INTEGER,
    LINE_VALUE LONGTEXT,
    LINE_TYPE TEXT(1)
);

-- Counters of scope "Global": one row, one field per counter (the branch database has the same
-- table for scope "Branch").
CREATE TABLE SYSTEM_COUNTERS (
    AGM INTEGER DEFAULT 0,
    M_ET_INSTANCE INTEGER DEFAULT 0,
    AR_APOD INTEGER DEFAULT 0,
    AR_APOD2 INTEGER DEFAULT 0
);

-- Operators. USER_CODE is the keyed hash of the access code typed at login (never the code
-- itself); the other fields after USER_ISADMIN remember the operator's last branch and school and
-- the last state of his windows.
CREATE TABLE USERS (
    USER_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    USER_CODE TEXT(50),
    USER_NAME TEXT(50),
    USER_ROLE INTEGER,
    USER_ISADMIN YESNO DEFAULT 0,
    HIDE_RECORD YESNO DEFAULT 0,
    LAST_BRANCH_ID INTEGER,
    LAST_SCHOOL_ID INTEGER,
    MainHeadLabelColors TEXT(255),
    picMenuPosition SMALLINT,
    STUD_SSTab SMALLINT,
    DEBTS_PrintBill YESNO DEFAULT 0,
    EXAMS_Option1 SMALLINT,
    G_SSTab1 SMALLINT,
    K_SSTab1 SMALLINT,
    K_SSTab2 SMALLINT,
    KPayInclude SMALLINT,
    KPayWay SMALLINT,
    O_PrintAccountNo TEXT(50),
    O_PrintOption1 SMALLINT,
    O_PrintOption2 SMALLINT,
    Of_Check0 SMALLINT,
    Of_Check1 SMALLINT,
    Of_Check2 SMALLINT,
    Of_Option0 YESNO DEFAULT 0,
    Of_Option1 YESNO DEFAULT 0,
    DEBTS_ShowOnLessons YESNO DEFAULT 0,
    DEBTS_UntilNow YESNO DEFAULT 1
);

-- Roles of operators. OperationsExcluded: the AppOperations ids the role may not run, joined by
-- "," without blanks; a single blank when the role may run everything (readers test whole items).
-- Only active roles that are not hidden are listed; a role added by hand is active.
CREATE TABLE PersonsRoles (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME TEXT(50),
    HIDDEN YESNO DEFAULT 0,
    OperationsExcluded LONGTEXT,
    System TEXT(50),
    Description TEXT(255),
    Active YESNO DEFAULT 1
);

-- Catalogue of the operations that the rights check guards. The ids are fixed: roles refer to
-- them in their exclusion lists. An operation's path: ContainerDefinition (the level above the
-- group), TeamDefinition (its group) and Name.
CREATE TABLE AppOperations (
    ID INTEGER PRIMARY KEY,
    Name TEXT(255),
    TeamDefinition TEXT(255),
    Description TEXT(255),
    ContainerDefinition TEXT(255)
);

-- How often each operator called each guarded operation, and how often he was refused.
CREATE TABLE AppOperationsUse (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AppOperationsID INTEGER,
    USER_ID INTEGER,
    AppOperationsName TEXT(255),
    TotalEntries INTEGER DEFAULT 0,
    RejectedEntries INTEGER DEFAULT 0
);
CREATE INDEX OperationUser ON AppOperationsUse (AppOperationsID, USER_ID);

-- Branches: each has its own database in the data folder. USERSALLOW: the operator names allowed
-- in the branch, joined by ","; empty for everybody.
CREATE TABLE BRANCHES (
    BRANCH_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BRANCHNAME TEXT(50),
    MDBNAME TEXT(255),
    YPPOBook TEXT(255),
    ACTIVE YESNO DEFAULT 0,
    USERSALLOW TEXT(255)
);

-- One row per station (the computer, or computer and Windows user on terminal servers): its
-- printers, the RTF editor and the main window's place in twips.
CREATE TABLE TERMINALS (
    COMPUTERNAME TEXT(255),
    PrinterGeneral TEXT(255),
    PrinterApod TEXT(255),
    PrinterStudentCard TEXT(255),
    RTFEditor TEXT(255),
    MainFormX INTEGER,
    MainFormY INTEGER,
    MAINFORMTOP SINGLE,
    MAINFORMLEFT SINGLE
);
CREATE INDEX COMPUTERNAME ON TERMINALS (COMPUTERNAME);

-- Fonts that the operators chose for single controls; key: form name, "." and control name.
CREATE TABLE SYSTEM_Fonts (
    OBJECT_NAME TEXT(100),
    fName TEXT(50),
    fSize SINGLE,
    fBold YESNO DEFAULT 0,
    fItalic YESNO DEFAULT 0,
    fUnderline YESNO DEFAULT 0,
    fStrike YESNO DEFAULT 0,
    fWeight SMALLINT,
    fCharset SMALLINT
);
CREATE INDEX OBJECT_NAME ON SYSTEM_Fonts (OBJECT_NAME);

-- Where each operator left each dialog window (twips); User is the operator's name in capitals.
CREATE TABLE FORMS (
    Name TEXT(50),
    User TEXT(50),
    Top SINGLE,
    "Left" SINGLE,
    Width SINGLE,
    Height SINGLE,
    WindowState SMALLINT,
    BorderStyle SMALLINT
);
CREATE INDEX NameUser ON FORMS (Name, User);

-- Each operator's queue of SMS recipients, handed to the SMS sender program.
CREATE TABLE SMS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID INTEGER,
    BranchID INTEGER,
    PhoneNumber TEXT(50),
    Name TEXT(100),
    Role TEXT(50),
    Query TEXT(255)
);

-- Lookups of one operator's queue: the queueing test of a phone and the SMS window's list.
CREATE INDEX SMS_USER_PHONE ON SMS (UserID, PhoneNumber);

-- The messages each operator handed to the SMS sender, newest first in the SMS window.
CREATE TABLE Messages (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID INTEGER,
    message LONGTEXT,
    MessageType INTEGER,
    TIMESTAMP DATETIME
);

-- The maker's web message pages each operator acknowledged; rows are only added.
CREATE TABLE UsersToWebMessages (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    USER_ID INTEGER,
    MessageFileName TEXT(255),
    Active YESNO DEFAULT 0,
    Shown YESNO DEFAULT 0,
    DateTimeStamp DATETIME,
    UserAction INTEGER
);
CREATE INDEX UsersToWebMessages_USER ON UsersToWebMessages (USER_ID, MessageFileName);

-- Restore copies made in the UNDO folder before bulk changes; the copy is named after ID.
CREATE TABLE UndoFiles (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Procedure TEXT(255),
    OriginalFullFileName TEXT(255),
    GivenFileName TEXT(50),
    TimeStamp DATETIME,
    User TEXT(50)
);

-- Student records linked across branches; written by the student dialog. The program creates
-- this table with the same statement in a common database that lacks it.
create table UNION_STUDENTS (ISDELETED YESNO, UNIONID text(50) CONSTRAINT UNIONID PRIMARY KEY, BRANCH INTEGER, MASTERID INTEGER, MASTERAGM INTEGER, UNION_ID_CHAIN text(50), CARGO text(250), Stamp DATETIME, SERIAL INTEGER);
-- SERIAL numbers the rows once each: taken under the write lock, guarded here.
CREATE UNIQUE INDEX UNION_SERIAL ON UNION_STUDENTS (SERIAL);

-- Duty reminders of the office; their dates are rolled forward by the duties module.
CREATE TABLE DUTIES (
    DUTY_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TITLE TEXT(255),
    DESCRIPTION LONGTEXT,
    Icon INTEGER,
    INTERVALTYPE INTEGER,
    NEXTDUTYDATE DATETIME,
    NEXTDUTYTIME DATETIME,
    NEXTWARNDATE DATETIME,
    NEXTWARNTIME DATETIME,
    DELAYED YESNO DEFAULT 0,
    LASTSHOWN DATETIME,
    SHOWN YESNO DEFAULT 0,
    WARNBEFORE INTEGER,
    RELATIVETEXTFILE TEXT(255),
    TEXTFORMCAPTION TEXT(255)
);

-- The fields that operators may put in their own student lists: the shown label, the column
-- expression and its source. The rows come with the model.
CREATE TABLE ReportFields (
    ID INTEGER PRIMARY KEY,
    FieldLabel TEXT(100),
    FieldName TEXT(255),
    TableName TEXT(255)
);

-- The operators' own list types: the chosen ReportFields ids in column order (FieldIDs, ids
-- joined by ","), shared with every operator (AllUsers) or kept for the one who saved it (UserID).
-- Query is kept empty: the program builds the statement from the field ids at every run.
CREATE TABLE ReportDefinition (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID INTEGER DEFAULT 0,
    AllUsers YESNO DEFAULT 0,
    Description TEXT(255),
    Query LONGTEXT,
    FieldIDs TEXT(255),
    DELETED YESNO DEFAULT 0
);

-- The list queries of the user reports. A row with Updatable off is the installation's own and
-- keeps its text through every upgrade.
CREATE TABLE QueriesToLists (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT(100),
    Active YESNO DEFAULT 0,
    Updatable YESNO DEFAULT 0,
    Description TEXT(255),
    Query LONGTEXT,
    ListFieldHeader LONGTEXT,
    FieldSeperator TEXT(10),
    Comments LONGTEXT
);

-- The students' web access codes, read by the school's web portal: one row per student account
-- (the student is found by the branch database's file name, table, field and number). Rows marked
-- DELETED are left alone; a code is unique among all rows, deleted ones too, in any letter case.
CREATE TABLE Passwords (
    Password TEXT(50),
    SearchDB TEXT(255),
    SearcTable TEXT(50),
    SearchFfield TEXT(50),
    SearchIDNumber INTEGER NOT NULL DEFAULT 0,
    Reissues INTEGER NOT NULL DEFAULT 0,
    Entries INTEGER NOT NULL DEFAULT 0,
    DELETED YESNO NOT NULL DEFAULT 0
);
CREATE INDEX PasswordsPassword ON Passwords (Password COLLATE NOCASE);
CREATE INDEX PasswordsStudent ON Passwords (SearchIDNumber, SearchDB);
