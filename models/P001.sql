-- P001.MDB: the database of one branch (every branch database and every year archive has this
-- schema). It holds the schools of the branch, the students with their enrolments, charges and
-- history, the teachers and their lessons, the groups and sets, the documents issued and the
-- branch's reference lists.
-- Column types keep the field-type names of the Jet databases (see README.md).

-- Counters of scope "Branch": one row, one field per counter.
CREATE TABLE SYSTEM_COUNTERS (
    AGM INTEGER DEFAULT 0,
    M_ET_INSTANCE INTEGER DEFAULT 0,
    AR_APOD INTEGER DEFAULT 0,
    AR_APOD2 INTEGER DEFAULT 0
);

-- Schools of the branch. A school named "*" is inactive and never offered. The counter fields
-- serve the counters whose scope is "School"; DIPLOMA and TAX_AM are the numbers of degree titles
-- and of the tax register. Version22 on school 1 marks that the receipt numbering lives in the
-- document types.
CREATE TABLE SCHOOLS (
    SCHOOL_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME TEXT(50),
    APOD_PREFIX TEXT(10),
    APOD_PREFIX2 TEXT(10),
    XAPOD_PREFIX TEXT(10),
    AGM INTEGER DEFAULT 0,
    M_ET_INSTANCE INTEGER DEFAULT 0,
    AR_APOD INTEGER DEFAULT 0,
    AR_APOD2 INTEGER DEFAULT 0,
    DIPLOMA INTEGER DEFAULT 0,
    TAX_AM INTEGER DEFAULT 0,
    InvoiceForm LONGTEXT,
    ApodImageName TEXT(255),
    Version22 YESNO DEFAULT 0,
    myDataBranch INTEGER,
    VATRate DOUBLE,
    NAME1 TEXT(255),
    NAME2 TEXT(255),
    ADDRESS TEXT(255),
    PHONES TEXT(100),
    ADEIA TEXT(100),
    DIRECTOR_NAME TEXT(100)
);

-- The schools of the branch that an operator may work in (when schools are restricted).
CREATE TABLE UsersToSchools (
    USER_ID INTEGER,
    SCHOOL_ID INTEGER
);

-- The institution: its first row holds the identity at the national e-invoice platform.
CREATE TABLE FIRMA (
    myDataBranch INTEGER,
    AADEUserID TEXT(50),
    AADESubscriptionKey TEXT(255),
    AFM TEXT(50),
    NAME1 TEXT(255),
    ADEIA TEXT(100),
    DIRECTOR_NAME TEXT(100),
    NAME2 TEXT(255),
    ADDRESS TEXT(255),
    PHONES TEXT(100),
    DOY TEXT(50)
);

-- Students. AGM is the student number that people see; ID is the key that enrolments point to.
-- EPVNYMO_INDEX is the surname in search form (capitals, no accents); the students' list is kept
-- in its order and the quick search reads its index. MARK1 "@" marks a student who paid a
-- pre-enrolment fee. FYLO is true for a male student. PubSchoolClassID holds a ClassRank of
-- PublicSchoolClass. PHOTO holds the picture's bytes (PNG when the program writes it). COMMENTS
-- holds HTML. CONFIG is the student's own settings text.
CREATE TABLE M_MASTER (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AGM DOUBLE,
    BRANCH_CODE INTEGER,
    EPVNYMO TEXT(50),
    ONOMA TEXT(50),
    PATRVNYMO TEXT(50),
    MHTRVNYMO TEXT(50),
    EPVNYMO_INDEX TEXT(50),
    BIRTHDATE DATETIME,
    TOPOSGEN TEXT(50),
    AT TEXT(20),
    EPAGGELMAM TEXT(50),
    EPAGGELMAP TEXT(50),
    ODOS TEXT(50),
    TK TEXT(6),
    POLH TEXT(50),
    THLEFVNA TEXT(50),
    FAX TEXT(50),
    ADV_SPEECHPHONE TEXT(50),
    ADV_SMSPHONE TEXT(50),
    EMAIL TEXT(255),
    IPAGE TEXT(255),
    TaxObligedLastName TEXT(50),
    TaxObligedFirstName TEXT(50),
    AFM TEXT(50),
    DOY TEXT(50),
    AMKA TEXT(11),
    FYLO YESNO DEFAULT 0,
    PubSchoolClassID INTEGER DEFAULT 0,
    COMMENTS LONGTEXT,
    PHOTO BLOB,
    RELATIVE_PERSONS TEXT(100),
    VarField01 TEXT(50),
    VarField02 TEXT(50),
    VarField03 TEXT(50),
    DELETED YESNO DEFAULT 0,
    MARK1 TEXT(1),
    MARK2 TEXT(1),
    AREGGR INTEGER,
    PubSchoolID INTEGER,
    PubSchoolCategoryID INTEGER,
    LivingAreaID INTEGER,
    TownID INTEGER,
    PupilProfID INTEGER,
    FatherProfID INTEGER,
    CONFIG LONGTEXT,
    Comments2 LONGTEXT,
    TaxObligedAFM TEXT(50),
    TaxObligedDOY TEXT(50),
    TaxObligedAMKA TEXT(11)
);
CREATE INDEX M_MA_AGM ON M_MASTER (AGM);
CREATE UNIQUE INDEX M_MA_ID ON M_MASTER (ID);
CREATE INDEX M_MA_EPVNYMO_INDEX ON M_MASTER (EPVNYMO_INDEX);

-- Enrolments of students in lessons. AGM and MASTER_ID link to the student; while no program
-- runs they are kept scrambled (negative). XARAKTHRAS: "Ε" special lesson, "Υ" general lesson.
-- ANEGGR: "+" enrolled this school year, "-" deregistered, "?" waiting. EF: year of study.
-- INSTANCE numbers the enrolment's periods (counter M_ET_INSTANCE). KAUHGHTHS is the teacher's
-- lesson K_ETHSIA.K_ET_ID, 0 for none. INDEBT: the enrolment still has an open charge.
CREATE TABLE M_ETHSIA (
    DELETED YESNO DEFAULT 0,
    MARK1 TEXT(1),
    AGM DOUBLE,
    INSTANCE DOUBLE,
    HMEG DATETIME,
    MAUHMA TEXT(25),
    EF DOUBLE,
    AA DOUBLE,
    ARIU_MAUHT DOUBLE,
    AR_MHT_EF DOUBLE,
    SXOL_ETOS TEXT(9),
    KAUHGHTHS INTEGER DEFAULT 0,
    ANEGGR TEXT(1),
    TEACH_CRED DOUBLE,
    DMARK DATETIME,
    PARAT_YPPO TEXT(250),
    MASTER_ID INTEGER,
    ETHSIA_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    COMMENTS LONGTEXT,
    TAJH TEXT(3),
    TYPOS_EGGR TEXT(50),
    HMEJ DATETIME,
    START_SEMESTER TEXT(1),
    BRANCH_CODE DOUBLE,
    METEGGRAFH TEXT(50),
    AA_B DOUBLE,
    ARIU_MAUHT_B DOUBLE,
    PARATHRHS TEXT(50),
    PARATHRHS2 TEXT(50),
    BAUMOS_A DOUBLE,
    BAUMOS_B DOUBLE,
    BAUMOS_C DOUBLE,
    RANK TEXT(2),
    EDITED YESNO DEFAULT 0,
    MANUAL YESNO DEFAULT 0,
    ACTIVE YESNO DEFAULT 0,
    INDEBT YESNO DEFAULT 0,
    XARAKTHRAS TEXT(1),
    CREDITS INTEGER,
    LESSON_ID INTEGER,
    SCHOOL_ID INTEGER,
    YLH LONGTEXT,
    TROPOS_PLHR_KAUHGHTH INTEGER,
    CALC_FROM_HERE YESNO DEFAULT 0,
    SUPERVISOR TEXT(25),
    LASTISTID INTEGER,
    LASTEXAMTYPE INTEGER
);
CREATE UNIQUE INDEX M_ET_ID ON M_ETHSIA (ETHSIA_ID);
CREATE INDEX M_ET_AGM ON M_ETHSIA (AGM);
CREATE INDEX M_ET_INST ON M_ETHSIA (INSTANCE);

-- Charges (instalments) of enrolments. The open amount of a charge is
-- XREVSH - XREVSH * DISCOUNT / 100 - PISTVSH (the SQL function DebtBalance). TEMPLATE_ID is the
-- debt-template line it was made from. Identification: the number filled with zeros and its Luhn
-- check digit (room for ten digits and the check digit). A payment raises PISTVSH, sets HMER_PLHR,
-- UserPayOff and USER, marks Version21 and appends the document's full number to AR_APOD (the
-- numbers of every document that paid the charge, one blank between them).
CREATE TABLE M_DEBTS (
    M_DEBT_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AGM DOUBLE,
    ETHSIA_ID INTEGER,
    LESSON_ID INTEGER,
    MAUHMA TEXT(25),
    SCHOOL_ID INTEGER,
    AITIA TEXT(60),
    XREVSH CURRENCY,
    DISCOUNT DOUBLE,
    PISTVSH CURRENCY,
    HMER_XRE DATETIME,
    HMER_PLHR DATETIME,
    DEBTORDER SMALLINT,
    ACCOUNT_NO TEXT(11),
    TEMPLATE_ID INTEGER,
    ORDIN_FEE YESNO DEFAULT 0,
    TEACHER_CREDIT TEXT(8),
    AR_APOD TEXT(255),
    UserPayOff TEXT(12),
    USER TEXT(12),
    Version21 YESNO DEFAULT 0,
    Identification TEXT(11),
    DELETED YESNO DEFAULT 0
);
CREATE INDEX M_DEBTS_AGM ON M_DEBTS (AGM);
CREATE INDEX M_DE_ETHSIA_ID ON M_DEBTS (ETHSIA_ID);

-- History lines of enrolments (registrations, exams, deregistrations).
-- A line is a snapshot of its enrolment: the fields named as in M_ETHSIA with the same type are
-- copied from it. LINE_TYPE 100-199 are registration lines (110 new, 120 renewal), 310 a
-- deregistration; WRITEN_FROM names the operation; TEACH_NAME the teacher at the time.
CREATE TABLE M_IST (
    M_IST_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ETHSIA_ID INTEGER,
    AGM DOUBLE,
    INSTANCE DOUBLE,
    LINE_TYPE SMALLINT,
    WRITEN_FROM TEXT(10),
    MAUHMA TEXT(25),
    TAJH TEXT(3),
    NEA_TAJH TEXT(3),
    SXOL_ETOS TEXT(9),
    TYPOS_EGGR TEXT(50),
    HMEG DATETIME,
    HMEJ DATETIME,
    DMARK DATETIME,
    EF DOUBLE,
    AA DOUBLE,
    AA_B DOUBLE,
    ARIU_MAUHT DOUBLE,
    ARIU_MAUHT_B DOUBLE,
    AR_MHT_EF DOUBLE,
    BAUMOS_A DOUBLE,
    BAUMOS_B DOUBLE,
    BAUMOS_C DOUBLE,
    RANK TEXT(2),
    CREDITS DOUBLE,
    PARATHRHS TEXT(50),
    PARATHRHS2 TEXT(50),
    YLH LONGTEXT,
    TEACH_NAME TEXT(50),
    DELETED YESNO DEFAULT 0
);
CREATE INDEX M_IST_ETHSIA_ID ON M_IST (ETHSIA_ID);
CREATE INDEX M_IST_INSTANCE ON M_IST (INSTANCE);

-- Integrity marks of charges: R is the charge (M_DEBTS.M_DEBT_ID); X and P the charged and paid
-- amounts that the debt lines editor keeps for it (0 when the mark is made).
CREATE TABLE IntegrityCheck (
    R INTEGER,
    X CURRENCY DEFAULT 0,
    P CURRENCY DEFAULT 0
);
CREATE INDEX IntegrityCheck_R ON IntegrityCheck (R);

-- Lines of the debt templates from which charges are made; COPY_TO 1 marks a pre-enrolment fee.
-- SCENAR is the scenario (TEMPLATE_DebtScenarios.SCENE_ID), dDate the due day and month "dd/mm",
-- Comments the reason of the charge, ACCOUNT_NO its account (ACCPLAN.KVDIKOS).
CREATE TABLE TEMPLATE_DEBTS (
    TEMPL_DEBT_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    COPY_TO SMALLINT,
    SCENAR INTEGER,
    AMMOUNT CURRENCY,
    DEBTORDER SMALLINT,
    dDate TEXT(5),
    Comments TEXT(60),
    ORDIN_FEE YESNO DEFAULT 0,
    ACCOUNT_NO TEXT(11)
);
CREATE INDEX TEMPLATE_DEBTS_SCENAR ON TEMPLATE_DEBTS (SCENAR);
CREATE UNIQUE INDEX TEMPL_DEBT_ID ON TEMPLATE_DEBTS (TEMPL_DEBT_ID);

-- Groups and categories of students. Category is the kind, "Ομάδα" (a group: lesson, level,
-- responsible teacher K_MA_TEACH_CODE, period GSTART-GEND, the teacher's pay per month, student
-- and hour and the deductions) or "Κατηγορία" (a plain named set). SCHOOL_ID 0 for every school of
-- the branch. A group marked CANCELLATION loses its members at the new school year. INDEX_NAME is
-- the name in search form, unique among the rows not deleted.
CREATE TABLE GROUPS (
    GROUP_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME TEXT(50),
    INDEX_NAME TEXT(50),
    Category TEXT(10),
    SCHOOL_ID INTEGER DEFAULT 0,
    CANCELLATION YESNO DEFAULT 0,
    MAUHMA TEXT(50),
    CLASSCODE TEXT(3),
    K_MA_TEACH_CODE INTEGER DEFAULT 0,
    GSTART DATETIME,
    GEND DATETIME,
    GANA_MHNA CURRENCY DEFAULT 0,
    GANA_MAUHTH CURRENCY DEFAULT 0,
    GANA_VRA CURRENCY DEFAULT 0,
    KRATHS_POS DOUBLE DEFAULT 0,
    KRATHS_DRX CURRENCY DEFAULT 0,
    GCOMMENTS LONGTEXT,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX GROUPS_INDEX_NAME ON GROUPS (INDEX_NAME);

-- Members of groups and categories: one live row (not deleted) for a student in a group.
CREATE TABLE M_GROUPLink (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    GROUP_ID INTEGER,
    AGM INTEGER,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX M_GROUPLink_AGM ON M_GROUPLink (AGM);
CREATE UNIQUE INDEX M_GROUPLink_MEMBER ON M_GROUPLink (GROUP_ID, AGM) WHERE NOT DELETED;

-- Weekly timetable of a group: Day the two letters of the day, From and To "hh:mm", SortOrder the
-- place of the day in setting WeekDaysFirstLetters; the teachers' pay reads the rows not deleted.
CREATE TABLE G_HMERES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    GROUP_ID INTEGER,
    Active YESNO DEFAULT 0,
    SCHOOL_ID INTEGER,
    Day TEXT(2),
    "From" TEXT(5),
    "To" TEXT(5),
    SortOrder SMALLINT,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX G_HMERES_GROUP_ID ON G_HMERES (GROUP_ID);

-- Weekly schedule rows of students' enrolments: Day the two letters of the day, From and To the
-- times as text, SortOrder the place of the day in setting WeekDaysFirstLetters. Active is cleared
-- when the enrolment is deregistered or waits for its renewal at the new school year, and set
-- again when it is renewed.
CREATE TABLE M_HMERES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ETHSIA_ID INTEGER,
    MAUHMA TEXT(25),
    AGM DOUBLE,
    Active YESNO DEFAULT 0,
    SCHOOL_ID INTEGER,
    Day TEXT(2),
    "From" TEXT(5),
    "To" TEXT(5),
    SortOrder SMALLINT,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX M_HMERES_AGM ON M_HMERES (AGM);

-- Kinds of documents that students must bring (a kind is deleted by removing its row).
CREATE TABLE AS_Documents (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT(50),
    Description TEXT(250)
);

-- Documents of students, each valid until its ExpireDate.
CREATE TABLE M_DOCUMENTS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AGM INTEGER,
    AS_Documents_ID INTEGER,
    ExpireDate DATETIME,
    Comments TEXT(250),
    BRANCH_ID INTEGER,
    SCHOOL_ID INTEGER,
    User TEXT(50),
    TimeStamp DATETIME,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX M_DOCUMENTS_AGM ON M_DOCUMENTS (AGM);
CREATE INDEX M_DOCUMENTS_AS_Documents_ID ON M_DOCUMENTS (AS_Documents_ID);

-- Student sets: a named list of enrolments of the branch (members in M_SETLink). SET_INDEX_NAME is
-- the name's search key; the maker is the operator (PROGUSER) and the system user (COMPUTERUSER).
CREATE TABLE M_SET (
    SET_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    SET_INDEX_NAME TEXT(50),
    DELETED YESNO DEFAULT 0,
    SET_NAME TEXT(50),
    SET_SCHOOL_ID INTEGER,
    SET_COMMENTS LONGTEXT,
    SET_CREATIONDATE DATETIME,
    SET_CREATION_PROGUSER TEXT(50),
    SET_CREATION_COMPUTERUSER TEXT(50)
);

-- Members of the student sets: one enrolment (M_ET_ID, student M_ET_AGM) of one set. Among the live
-- rows a set holds an enrolment at most once; an enrolment may be in several sets.
CREATE TABLE M_SETLink (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    SET_ID INTEGER,
    M_ET_AGM DOUBLE,
    M_ET_ID INTEGER,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX M_SETLink_SET_ID ON M_SETLink (SET_ID);
CREATE INDEX M_SETLink_M_ET_ID ON M_SETLink (M_ET_ID);

-- Results of the student-list selections, per operator (USER_CODE, the operator's stored code);
-- emptied whenever the enrolment links are scrambled. One row per enrolment that passed the lit
-- criteria: Sign holds one "1" or "0" per lit criterion, TEACHER the enrolment's teacher, SORTTEXT
-- the text the list is sorted and grouped by, DEBT the student's balance over the debt period and
-- OTHERINFOS, for certificates, the lesson's related lesson ids between commas (",3,7,"); RUNKEY the
-- line's place in a printed list's order, written when the list is printed (equal for the lines of
-- one student in one group).
CREATE TABLE LISTLINKS (
    MARK1 YESNO DEFAULT 0,
    USER_CODE TEXT(50),
    AGM INTEGER,
    ETHSIA_ID INTEGER,
    Sign TEXT(50),
    TEACHER TEXT(50),
    SORTTEXT TEXT(100),
    DEBT CURRENCY,
    OTHERINFOS TEXT(255),
    RUNKEY TEXT(255)
);
CREATE INDEX LISTLINKS_USER_CODE ON LISTLINKS (USER_CODE);
CREATE INDEX LISTLINKS_RUNKEY ON LISTLINKS (USER_CODE, RUNKEY);

-- Entries of combo boxes: PROCEDURE names the form (and use) they serve, SHOW_WORD is the text
-- shown, SET_WORD the bound value and OTHER_INFOS what else the form keeps of the entry.
CREATE TABLE SYSTEM_COMBOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PROCEDURE TEXT(50),
    SHOW_WORD TEXT(100),
    SET_WORD TEXT(255),
    OTHER_INFOS TEXT(255)
);
CREATE INDEX SYSTEM_COMBOS_PROCEDURE ON SYSTEM_COMBOS (PROCEDURE);

-- Presence readings of students (card readings or manual entries). InputDate/OutDate hold the
-- day, InputTime/OutTime the time of day (on 30/12/1899), InTimeDT/OutTimeDT both joined. A lesson
-- charged by presences counts them per enrolment (M_ETHSIA_ID) in cycles: PresentsGroupID is the
-- cycle, GroupSequenseNumber the place in it. M_DEBT_IDConnection is the charge of the completed
-- cycle (0 while its charge is pending or when none could be made); Null while the cycle is open.
CREATE TABLE DCardDetect (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    InputComputerName TEXT(50),
    InputComputerUser TEXT(50),
    InputDate DATETIME,
    InputTime DATETIME,
    BranchFileName TEXT(50),
    PersonAGM INTEGER,
    OutComputerName TEXT(50),
    OutComputerUser TEXT(50),
    OutDate DATETIME,
    OutTime DATETIME,
    Accepted YESNO DEFAULT 0,
    Comments LONGTEXT,
    InTimeDT DATETIME,
    OutTimeDT DATETIME,
    DELETED YESNO DEFAULT 0,
    M_DEBT_IDConnection INTEGER,
    M_ETHSIA_ID INTEGER,
    PresentsGroupID INTEGER,
    GroupSequenseNumber INTEGER
);
CREATE INDEX DCardDetect_Person ON DCardDetect (PersonAGM, M_ETHSIA_ID);
CREATE INDEX DCardDetect_InputDate ON DCardDetect (InputDate);

-- Absences of students from a lesson. TEACHER_ID is the teacher's TEACH_CODE (it may match no
-- teacher); STUDENT and TEACHER are the names as written when the absence was recorded. GROUPON is
-- the grouping text the absences log rewrites before it prints.
CREATE TABLE ABSENCES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AGM INTEGER,
    LESSON_ID INTEGER,
    TEACHER_ID INTEGER,
    GROUP_ID INTEGER,
    DateTime DATETIME,
    STUDENT TEXT(50),
    TEACHER TEXT(50),
    COMMENTS LONGTEXT,
    GROUPON TEXT(50),
    ISGROUP YESNO DEFAULT 0,
    DELETED YESNO DEFAULT 0
);
CREATE INDEX ABSENCES_DateTime ON ABSENCES (DateTime);

-- The school years that the branch has entered: one row per new-school-year roll-over, written in
-- the same transaction as the year-end changes, so that a branch never enters a school year twice.
-- SchoolYearStart is the start date of the school year entered.
CREATE TABLE SchoolYearRollOvers (
    ROLLOVER_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    SchoolYearStart DATETIME,
    RolledAt DATETIME
);

-- Classes of the public school; a student's PubSchoolClassID holds a ClassRank.
CREATE TABLE PublicSchoolClass (
    ClassRank INTEGER,
    ClassName TEXT(50)
);
CREATE INDEX CLASSRANK ON PublicSchoolClass (ClassRank);

-- Teachers. EPVNYMO_INDEX is the surname in search form (TextGreekUpper); lists sort and search on
-- it. FYLO: yes for a man. FAMILY_STATUS is an FS_ID of FAMILY_STATUS. BRANCH_CODE is the branch
-- that added the teacher. Readers leave out the rows marked DELETED.
CREATE TABLE K_MASTER (
    TEACH_CODE INTEGER PRIMARY KEY AUTOINCREMENT,
    EPVNYMO TEXT(50),
    EPVNYMO_INDEX TEXT(50),
    ONOMA TEXT(50),
    PATRVNYMO TEXT(14),
    BIRTHDATE DATETIME,
    ADT TEXT(50),
    ODOS TEXT(50),
    TK TEXT(6),
    POLH TEXT(50),
    THLEFVNA TEXT(50),
    FAX TEXT(50),
    AFM TEXT(12),
    DOY TEXT(50),
    EMAIL TEXT(255),
    IPAGE TEXT(255),
    ADVSPEECHPHONE TEXT(50),
    ADVSMSPHONE TEXT(50),
    K_MA_ACTIVE YESNO DEFAULT 0,
    FYLO YESNO DEFAULT 0,
    FAMILY_STATUS INTEGER,
    ONOMA_SYZ TEXT(50),
    CHILDREN SMALLINT,
    AMT TEXT(20),
    COMMENTS LONGTEXT,
    BRANCH_CODE INTEGER,
    PHOTO BLOB,
    MARK1 TEXT(1),
    DELETED YESNO DEFAULT 0
);
CREATE UNIQUE INDEX TEACH_CODE ON K_MASTER (TEACH_CODE);
CREATE INDEX K_MA_EPVNYMO_INDEX ON K_MASTER (EPVNYMO_INDEX);

-- The family states that a teacher's card offers; no window writes them.
CREATE TABLE FAMILY_STATUS (
    FS_ID INTEGER PRIMARY KEY,
    STATUS TEXT(50)
);

-- The titles of a teacher for a lesson (K_ETHSIA.TITLOS); no window writes them.
CREATE TABLE K_RANKS (
    ID INTEGER PRIMARY KEY,
    RANK TEXT(50)
);

-- A teacher's lessons; an enrolment's teacher (KAUHGHTHS) is a K_ET_ID. EPIBLEPVN is the
-- supervising teacher's TEACH_CODE, 0 when there is none. TITLOS is an ID of K_RANKS. The rates
-- (per hour, per student, per month) and the deductions (percent, amount a month) feed the pay run.
-- BRANCH and SCHOOL: where the row was added.
CREATE TABLE K_ETHSIA (
    K_ET_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TEACH_CODE INTEGER,
    MAUHMA TEXT(25),
    TITLOS INTEGER,
    EPIBLEPVN INTEGER,
    ANA_VRA DOUBLE,
    ANA_MAUHTH DOUBLE,
    ANA_MHNA DOUBLE,
    KRATHS_POS DOUBLE,
    KRATHS_DRX DOUBLE,
    YPPO_REGIST TEXT(255),
    COMMENTS LONGTEXT,
    BRANCH TEXT(20),
    SCHOOL INTEGER,
    DIDAKTRA DOUBLE,
    PISTVSH DOUBLE,
    MAX_AR_MAU DOUBLE,
    DIAGRAFES DOUBLE,
    DELETED YESNO DEFAULT 0
);
CREATE UNIQUE INDEX K_ET_ID ON K_ETHSIA (K_ET_ID);
CREATE INDEX K_ET_TEACH_CODE ON K_ETHSIA (TEACH_CODE);

-- A teacher's reductions for absence (BONUS no) and bonuses (BONUS yes). K_ET_ID is the lesson
-- chosen when the row was added; an entry of a group has ISGROUP yes and the group's GROUP_ID in
-- LESSON_ID (0 for a lesson entry); MAUHMA is the lesson's or group's name. From and To are the
-- times "hh:mm" as text, as the schedule rows keep theirs.
CREATE TABLE K_ABSENCE (
    K_AB_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TEACH_CODE INTEGER,
    K_ET_ID INTEGER,
    Date DATETIME,
    "From" TEXT(5),
    "To" TEXT(5),
    POSON CURRENCY,
    AITIA TEXT(50),
    BONUS YESNO DEFAULT 0,
    ISGROUP YESNO DEFAULT 0,
    LESSON_ID INTEGER DEFAULT 0,
    MAUHMA TEXT(50),
    DELETED YESNO DEFAULT 0
);
CREATE UNIQUE INDEX K_AB_ID ON K_ABSENCE (K_AB_ID);
CREATE INDEX K_AB_TEACH_CODE ON K_ABSENCE (TEACH_CODE);

-- The months of the pay run's month choice: number 1 to 12 and name.
CREATE TABLE AS_MONTHS (
    MonthNO INTEGER PRIMARY KEY,
    MonthName TEXT(20),
    GMonthName TEXT(20)
);

-- Class sets: a lesson's CLASS_SET names one, and its levels are the LEVELS rows of that set.
CREATE TABLE LEVEL_SETS (
    LEVEL_SET_ID INTEGER PRIMARY KEY,
    Description TEXT(255)
);

-- Classes (levels) of the lessons; GREEK is the name shown. CLASSORDER orders the classes of a
-- CLASS_SET, CLASSTEAM groups them into teams; STATUS 0 for ordinary classes, 2 and 3 for those a
-- final exam leads to. M_2_LINE of the set's first row "SetInRow" lets an exam reach every later
-- class; PARATHRHS is the remark proposed when an exam leads to the class.
CREATE TABLE LEVELS (
    CLASSCODE TEXT(3),
    GREEK TEXT(50),
    CLASS_SET SMALLINT DEFAULT 0,
    CLASSORDER SMALLINT DEFAULT 0,
    STATUS INTEGER DEFAULT 0,
    FULL_NAME TEXT(100),
    CLASSTEAM SMALLINT DEFAULT 0,
    M_2_LINE TEXT(50),
    PARATHRHS TEXT(50)
);
CREATE UNIQUE INDEX CLASSCODE ON LEVELS (CLASSCODE);

-- Holiday periods, day and month "dd/mm" without year: they repeat every school year.
CREATE TABLE AS_Holidays (
    HoFROM TEXT(5),
    HoTO TEXT(5),
    HoReason TEXT(255)
);

-- Ranks of grades: a grade between FROM and TO has the rank DESCRIPTION.
CREATE TABLE AS_RANKS (
    "FROM" DOUBLE,
    "TO" DOUBLE,
    DESCRIPTION TEXT(50)
);

-- Daily statistics texts written when the last program instance closes; one row per day.
CREATE TABLE SINFO (
    Date DATETIME,
    text LONGTEXT
);
CREATE INDEX DATE ON SINFO (Date);

-- Money documents (receipts, invoices, credit notes, income and expense documents). AR_APOD is
-- the full number, Seira followed directly by Arithmos. AMMOUNT includes VAT (negative on a credit
-- note); NetAmount is AMMOUNT - VATAmount + TaxAmmount (the withheld taxes of income and expense
-- documents, 0 on receipts). ONCREDIT with C_AMMOUNT the part still open of a document issued on
-- credit. Documents are cancelled (CANCELED), never deleted by an operator.
CREATE TABLE O_APOD (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AR_APOD TEXT(20),
    myDataInvoiceTypeID SMALLINT,
    MDToBeSent YESNO DEFAULT 0,
    MDCancelationToBeSent YESNO DEFAULT 0,
    Seira TEXT(10),
    Arithmos TEXT(10),
    SCRIPT YESNO DEFAULT 0,
    DATE DATETIME,
    TIME DATETIME,
    TIMEMARK DATETIME,
    NAME TEXT(40),
    Address TEXT(255),
    AGM INTEGER DEFAULT 0,
    AFM TEXT(50),
    AMMOUNT CURRENCY DEFAULT 0,
    VATAmount CURRENCY DEFAULT 0,
    NetAmount CURRENCY DEFAULT 0,
    TaxAmmount CURRENCY DEFAULT 0,
    SCHOOL_ID INTEGER,
    ONCREDIT YESNO DEFAULT 0,
    C_AMMOUNT CURRENCY DEFAULT 0,
    CREDITCARD TEXT(255),
    PaymentSource INTEGER,
    Comments TEXT(255),
    USER_ID INTEGER,
    USER_NAME TEXT(50),
    myDataSeries TEXT(10),
    AutoCreated YESNO DEFAULT 0,
    EXPENSE YESNO DEFAULT 0,
    CHECKED YESNO DEFAULT 0,
    CANCELED YESNO DEFAULT 0,
    CancelationDate TEXT(50),
    IsMoneyRefund YESNO DEFAULT 0,
    myDataInvoiceUid TEXT(50),
    myDataMarkNumber TEXT(50),
    myDataCancellationMark TEXT(50),
    myDataUpdateDate DATETIME,
    myDataCancellationDate DATETIME,
    myDataResponce LONGTEXT,
    DateUpdated DATETIME,
    IsPayroll YESNO DEFAULT 0,
    DELETED YESNO DEFAULT 0
);

-- Document texts as created and as last printed.
CREATE TABLE O_APODPRINTED (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    APOD_ID INTEGER,
    AGM INTEGER,
    TimeCreated DATETIME,
    User TEXT(50),
    TextCreated LONGTEXT,
    Comments TEXT(255),
    InvoiceCode TEXT(10),
    MDInvoiceTypesDescription TEXT(50),
    TimeLastPrinted DATETIME,
    TextPrinted LONGTEXT
);

-- Document types: the e-invoice platform's code, series, own counter, template and logo.
-- SchoolID 0 serves every school of the branch.
CREATE TABLE MDInvoiseTypes (
    InvoiceTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    InvoiceCode TEXT(10),
    Description TEXT(250),
    DocumentTitle TEXT(255),
    SchoolID INTEGER DEFAULT 0,
    Active YESNO DEFAULT 0,
    Isexpence YESNO DEFAULT 0,
    MustSendToMyData YESNO DEFAULT 0,
    InvoiceHasCounter YESNO DEFAULT 0,
    InvoiceCounterUseMine YESNO DEFAULT 0,
    InvoiceSeries TEXT(10),
    InvoiceScriptSeries TEXT(10),
    InvoiceNumber INTEGER,
    ImageName TEXT(255),
    InvoiceTextFileName TEXT(255),
    VatTypeID INTEGER,
    Version22 YESNO DEFAULT 0,
    SortOrder INTEGER,
    Category TEXT(50),
    MyComments TEXT(255),
    IsCreditNote YESNO DEFAULT 0,
    IsCancelation YESNO DEFAULT 0,
    HideFromCombos YESNO DEFAULT 0,
    Mandatory YESNO DEFAULT 0,
    MandatoryMessage TEXT(255),
    myDataCategory TEXT(100),
    myDataCode TEXT(100)
);

-- VAT categories of the e-invoice platform with their rates in percent, as the pick lists of the
-- cash lines show them (by SortOrder).
CREATE TABLE MDVATypes (
    VatTypeID INTEGER PRIMARY KEY,
    VATRate DOUBLE,
    VATDescription TEXT(250),
    SortOrder INTEGER
);

-- Saved queries of the branch (the engine keeps none of its own): the name, compared exactly by
-- the programs but unique in any letter case, and the SQL text with its parameters written :p0,
-- :p1, ... A saved query without parameters is also a view of the same name.
CREATE TABLE QueryDefs (
    Name TEXT(64) NOT NULL COLLATE NOCASE PRIMARY KEY,
    SQL LONGTEXT NOT NULL
);

-- Payment sources (cash, card, ...). MyDataCode: the e-invoice platform's code of the way of
-- payment. Source 6 is the payment on credit.
CREATE TABLE AS_PaymentSources (
    ID INTEGER PRIMARY KEY,
    Description TEXT(100),
    Isdefault YESNO DEFAULT 0,
    SortOrder INTEGER,
    IsCredit YESNO DEFAULT 0,
    DELETED YESNO DEFAULT 0,
    MyDataCode TEXT(10)
);

-- The e-invoice platform's lists of taxes other than VAT: the kinds of tax, their categories and
-- the codes of each kind.
CREATE TABLE MDTaxTypes (
    TaxTypeID INTEGER PRIMARY KEY,
    Description TEXT(255),
    TaxDescription TEXT(255),
    SortOrder INTEGER
);
CREATE TABLE MDTaxTypesCategories (
    ID INTEGER PRIMARY KEY,
    TaxTypeID INTEGER,
    CategoryCode TEXT(10),
    Description TEXT(255)
);
CREATE TABLE MDTaxTypeCodeList (
    ID INTEGER PRIMARY KEY,
    TaxTypeID INTEGER,
    Code TEXT(10),
    Description TEXT(255)
);

-- The chart of accounts: the code KVDIKOS "nnn.nnn.nnn" (three levels of three characters, "-" in a
-- position left empty; income under "000.1"), the key of the table, and its description ANALYSH,
-- shown wherever an account is chosen; SXOLIA the comments. The myData fields classify an
-- account's amounts for the e-invoice platform. Cash lines (O_TAMEIO), charges (M_DEBTS), debt
-- template lines (TEMPLATE_DEBTS) and partners (COOPERATORS.AccountCode) carry the code.
CREATE TABLE ACCPLAN (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    KVDIKOS TEXT(11),
    PERIGRAFH TEXT(255),
    ANALYSH TEXT(30),
    SXOLIA TEXT(255),
    myDataCategory TEXT(100),
    myDataCode TEXT(100),
    myDataComments TEXT(255)
);
CREATE UNIQUE INDEX KVDIKOS ON ACCPLAN (KVDIKOS);

-- The partners who bring students: the card, the search key INDEXNAME (the key of surname and
-- first name), the ledger account and the default terms that new links copy: a percent of what
-- is collected on the enrolment and a fixed amount per enrolment.
CREATE TABLE COOPERATORS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    LNAME TEXT(50),
    FNAME TEXT(50),
    INDEXNAME TEXT(100),
    AccountCode TEXT(11),
    DELETED YESNO DEFAULT 0,
    FATHERNAME TEXT(50),
    PROFESSION TEXT(50),
    ADDRESS TEXT(100),
    ZIP TEXT(10),
    TOWN TEXT(50),
    PH_HOME TEXT(30),
    PH_JOB TEXT(30),
    PH_MOB TEXT(30),
    PH_FAX TEXT(30),
    AFM TEXT(15),
    DOY TEXT(50),
    ADT TEXT(20),
    IKA TEXT(20),
    BORNDATE DATETIME,
    NAMEDAY DATETIME,
    EMAIL LONGTEXT,
    COMMENTS LONGTEXT,
    DefaultCommissionRate DOUBLE DEFAULT 0,
    DefaultCommissionPerStudent CURRENCY DEFAULT 0
);
CREATE INDEX COOPERATORS_INDEXNAME ON COOPERATORS (INDEXNAME);

-- A partner's links to the enrolments of the students the partner brought: the enrolment, the
-- student number when the link was made, the link's own terms (percent of what is collected, a
-- fixed amount) and the kind of relation. Removing a link flags it DELETED.
CREATE TABLE CO_MA_link (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    COOP_ID INTEGER DEFAULT 0,
    M_ET_ID INTEGER DEFAULT 0,
    M_MA_AGM DOUBLE,
    CommissionRate DOUBLE DEFAULT 0,
    CommissionPerUnit CURRENCY DEFAULT 0,
    Relation TEXT(50),
    DELETED YESNO DEFAULT 0
);
CREATE INDEX CO_MA_link_COOP ON CO_MA_link (COOP_ID, M_ET_ID);

-- Indexes of the cash book's lists and totals: documents of a school and kind by date and number.
CREATE INDEX O_APOD_SCHOOL_DATE ON O_APOD (SCHOOL_ID, EXPENSE, DATE, AR_APOD);
CREATE INDEX O_APOD_SERIES_NUMBER ON O_APOD (Seira, Arithmos);
CREATE INDEX O_APOD_AGM ON O_APOD (AGM);
-- The cash book's totals read only this index; the documents waiting for myDATA are found by the next.
CREATE INDEX O_APOD_SCHOOL_TOTALS ON O_APOD (SCHOOL_ID, EXPENSE, DELETED, CANCELED, ONCREDIT, AMMOUNT);
CREATE INDEX O_APOD_MYDATA_WAITING ON O_APOD (MDToBeSent, myDataMarkNumber);
-- The cash book's list of a school and kind comes in date and id order from this one, unsorted.
CREATE INDEX O_APOD_SCHOOL_KIND_DATE ON O_APOD (SCHOOL_ID, EXPENSE, DATE);

-- Cash lines: one per charge a document pays, or per account line of an income or expense
-- document. AMMOUNT is what the line paid (0 while it is on credit), C_AMMOUNT what is still open
-- on credit; the two add up to StartAmount, the line's amount at the issue. M_DEBT_ID is the charge
-- paid (0 for none); RefundedIDs the line that a credit-note line gives back. AutoCreated: made by
-- the automatic issue of receipts or a collection import; IsMoneyRefund: a credit-note line.
CREATE TABLE O_TAMEIO (
    O_TAMEIO_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    O_APOD_ID INTEGER,
    M_DEBT_ID INTEGER DEFAULT 0,
    ACCOUNT_NO TEXT(11),
    AITIA TEXT(60),
    AMMOUNT CURRENCY DEFAULT 0,
    C_AMMOUNT CURRENCY DEFAULT 0,
    StartAmount CURRENCY DEFAULT 0,
    COMMENT TEXT(10),
    ONCREDIT YESNO DEFAULT 0,
    VATRate DOUBLE DEFAULT 0,
    VATAmount CURRENCY DEFAULT 0,
    NetAmount CURRENCY DEFAULT 0,
    VatTypeID INTEGER,
    VatTypeDescription TEXT(250),
    AutoCreated YESNO DEFAULT 0,
    IsMoneyRefund YESNO DEFAULT 0,
    RefundedIDs INTEGER,
    CANCELED YESNO DEFAULT 0
);
CREATE INDEX O_TAMEIO_O_APOD_ID ON O_TAMEIO (O_APOD_ID);
CREATE INDEX O_TAMEIO_M_DEBT_ID ON O_TAMEIO (M_DEBT_ID);
CREATE INDEX O_TAMEIO_RefundedIDs ON O_TAMEIO (RefundedIDs);

-- Settlements of documents issued on credit: one row per line that a settlement touched, the rows
-- of one settlement sharing PayOffGroupID (a lower-case GUID).
CREATE TABLE O_TAMEIO_Payoffs (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    O_APOD_ID INTEGER,
    O_TAMEIO_ID INTEGER,
    M_DEBT_ID INTEGER DEFAULT 0,
    AMMOUNT CURRENCY DEFAULT 0,
    PayOffGroupID TEXT(36),
    DatePayoff DATETIME,
    PayOffUserDate DATETIME,
    PayOffTypeID INTEGER,
    PayOffType TEXT(100),
    CANCELED YESNO DEFAULT 0
);
CREATE INDEX O_TAMEIO_Payoffs_O_APOD_ID ON O_TAMEIO_Payoffs (O_APOD_ID);

-- Withheld taxes of income and expense documents: one row per withholding. TaxTypeDescr is the
-- kind as its pick list showed it ("<id>§ <description>").
CREATE TABLE O_KRATHS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    O_APOD_ID INTEGER,
    TaxTypeDescr TEXT(250),
    TaxTypeID INTEGER,
    UnderLyingValue CURRENCY DEFAULT 0,
    TaxAmount CURRENCY DEFAULT 0
);
CREATE INDEX O_KRATHS_O_APOD_ID ON O_KRATHS (O_APOD_ID);

-- Charges sent to the collection service in money-order rolls: one row per charge and run
-- (ActionNo). The charge columns are copies of the charge as it was sent; FNL_* and the *_DESCR,
-- INC_CODE, FIYID and FNC_GENREASON columns are the collection service's fields. A charge with any
-- row here counts as sent; only ACTIVE rows that are not DELETED take part in the imports.
-- AmountAccumulator, Closed and MOPaymentsImportsIDs are kept by the posting of collections.
CREATE TABLE MoneyOrders (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ActionNo INTEGER,
    M_DEBT_ID INTEGER,
    AGM DOUBLE,
    EPVNYMO TEXT(50),
    ONOMA TEXT(50),
    MAUHMA TEXT(25),
    AITIA TEXT(60),
    XREVSH CURRENCY,
    DISCOUNT DOUBLE,
    PISTVSH CURRENCY,
    HMER_XRE DATETIME,
    FNL_CODE INTEGER,
    FIYID INTEGER,
    FNT_DESCR TEXT(255),
    INC_CODE TEXT(255),
    ACC_DESCR TEXT(255),
    FIN_DESCR TEXT(255),
    FNC_GENREASON TEXT(255),
    AFM TEXT(50),
    FNL_EXPDATE DATETIME,
    FNL_SPECREASON TEXT(255),
    FNL_PARAT TEXT(255),
    FNL_AMOUNT CURRENCY,
    FNL_AA INTEGER,
    MyComments TEXT(255),
    ACTIVE YESNO DEFAULT 1,
    DELETED YESNO DEFAULT 0,
    AmountAccumulator CURRENCY DEFAULT 0,
    Closed YESNO DEFAULT 0,
    MOPaymentsImportsIDs LONGTEXT
);
CREATE INDEX MoneyOrders_M_DEBT_ID ON MoneyOrders (M_DEBT_ID);
CREATE INDEX MoneyOrders_ActionNo ON MoneyOrders (ActionNo);

-- Money-order runs: one row per run, ActionNo its number (it names the run's files).
-- PeriodStartDate to PeriodEndDate is the month the run covered; ActionEnd and SumOfRecords stay
-- empty for a run that found no students. Active, UserConfirmComplete and the FNL_CODE bounds are
-- shown by the runs grid; nothing writes them.
CREATE TABLE MoneyOrderActions (
    ActionNo INTEGER PRIMARY KEY AUTOINCREMENT,
    ActionName TEXT(50),
    PeriodStartDate DATETIME,
    PeriodEndDate DATETIME,
    ActionStart DATETIME,
    ActionEnd DATETIME,
    Comments TEXT(255),
    UserID INTEGER,
    UserName TEXT(50),
    SumOfRecords DOUBLE,
    Active YESNO DEFAULT 0,
    UserConfirmComplete YESNO DEFAULT 0,
    MoneyOrdersFNL_CODEFirst INTEGER,
    MoneyOrdersFNL_CODELast INTEGER
);

-- The payers of a money-order run: one row per tax number and run, named after the last student
-- of that payer the run visited.
CREATE TABLE MoneyOrderDebtors (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AFM TEXT(50),
    Name TEXT(50),
    fName TEXT(50),
    ActionNo INTEGER
);
CREATE INDEX MoneyOrderDebtors_ActionNo ON MoneyOrderDebtors (ActionNo, AFM);

-- Debt scenarios: the sets of debt-template lines that an enrolment is charged from. IsExpress
-- marks a scenario of the express charge; AutoDayChangeOnEdit: the scenario's due days follow a
-- changed due day.
CREATE TABLE TEMPLATE_DebtScenarios (
    SCENE_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DESCRIPTION TEXT(50),
    IsExpress YESNO DEFAULT 0,
    AutoDayChangeOnEdit YESNO DEFAULT 0
);

-- The lessons of the schools: "Ε" a special lesson, "Υ" a compulsory (general) one; RELATIVES
-- holds the LESSON_IDs of the compulsory lessons that go with a lesson, joined by ",".
-- CLASS_SET is the lesson's class set (LEVELS.CLASS_SET); PresencesChargeEvery n > 0 makes one
-- charge every n presences; ANAGNVRISM "+" a lesson recognised by the ministry.
CREATE TABLE LESSONS (
    LESSON_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MAUHMA TEXT(50),
    XARAKTHRAS TEXT(1),
    RELATIVES TEXT(255),
    SCHOOL_ID INTEGER,
    BOOK_ORDER INTEGER DEFAULT 0,
    FULLTITLE TEXT(255),
    SXOLH TEXT(50),
    TMHMA TEXT(50),
    CLASS_SET INTEGER,
    ANAGNVRISM TEXT(1),
    PresencesChargeEvery INTEGER DEFAULT 0
);

-- Degree titles of the students, one row a title. SNUM is the title's serial number, taken from
-- the school's DIPLOMA counter when the title is made; CONFIRMED is set by the first save of its
-- details; LESSONS holds the related lessons as "full title\rank" items joined by "|".
CREATE TABLE GRADUATES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CREATED DATETIME,
    LASTEDITED DATETIME,
    AGM DOUBLE,
    ETHSIA_ID INTEGER,
    SCHOOL_ID INTEGER,
    SCHOOL_NAME TEXT(100),
    INSTITUTE TEXT(255),
    Register TEXT(100),
    SNUM INTEGER,
    STUDENTNAME TEXT(150),
    FATHERNAME TEXT(100),
    FATHERNAMEG TEXT(100),
    BIRTHPLACE TEXT(150),
    BIRTHYEAR TEXT(4),
    BIRTHDATE TEXT(10),
    Section TEXT(100),
    SUBSECTION TEXT(100),
    DEGREE TEXT(100),
    DEGREEG TEXT(100),
    DEGREEID INTEGER DEFAULT 0,
    MAINLESSONG TEXT(255),
    MAINLESSON TEXT(50),
    REGNUMBER TEXT(100),
    DEGREERANK TEXT(50),
    DEGREERANKNO DOUBLE DEFAULT 0,
    DIRECTOR TEXT(100),
    TEACHER TEXT(150),
    MEMBERS LONGTEXT,
    LESSONS LONGTEXT,
    EXAMSDATE TEXT(50),
    DEXAMSDATE DATETIME,
    SchoolYear TEXT(9),
    Period TEXT(20),
    CONFIRMED YESNO DEFAULT 0,
    DELETED YESNO DEFAULT 0,
    COMMENTS LONGTEXT
);
CREATE INDEX GRADUATES_AGM ON GRADUATES (AGM);

-- Kinds of degree titles: DEGREE the name, GDEGREE the name in the genitive, DOCFILE the Word
-- template of the kind in the REPORTS folder (a kind without one is not offered).
CREATE TABLE AS_DEGREES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DEGREE TEXT(100),
    GDEGREE TEXT(100),
    DOCFILE TEXT(255)
);

-- The kinds of enrolment that the enrolment dialog offers (M_ETHSIA.TYPOS_EGGR holds the text).
CREATE TABLE TYPOI_EGGR (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DESCRIPT TEXT(50)
);

-- The status signs of an enrolment (M_ETHSIA.ANEGGR) with their descriptions.
CREATE TABLE M_ETHSIA_STATUS (
    SIGN TEXT(1),
    DESCRIPT TEXT(50)
);
CREATE UNIQUE INDEX M_ETHSIA_STATUS_SIGN ON M_ETHSIA_STATUS (SIGN);

-- How a teacher is paid for a student (M_ETHSIA.TROPOS_PLHR_KAUHGHTH): 1 per student, 2 per hour,
-- 3 salaried, 4 unpaid.
CREATE TABLE TROPOI_PLHR (
    TROPOI_PLHR_ID INTEGER PRIMARY KEY,
    TROPOS TEXT(50)
);
-- The enrolments of a teacher's lesson (the teachers' pay runs ask for them lesson by lesson).
CREATE INDEX M_ET_KAUHGHTHS ON M_ETHSIA (KAUHGHTHS);

-- The student register book: one row per register line printed, under its register number AM,
-- counted per school (SCHOOLS.TAX_AM). ONOMEPVN is surname and first name squeezed and brought to
-- 50 characters; PRINTEDLINE the line exactly as printed ("^" between its printed lines).
CREATE TABLE TAXBOOK (
    AM INTEGER,
    SCHOOL_ID INTEGER,
    AGM DOUBLE,
    ETHSIA_ID INTEGER,
    ONOMEPVN TEXT(50),
    MAUHMA TEXT(25),
    HMEG DATETIME,
    TIMEMARK DATETIME,
    PRINTEDLINE LONGTEXT
);
CREATE UNIQUE INDEX AM ON TAXBOOK (SCHOOL_ID, AM);

-- Collection files imported from the collection service: one row per accepted file, with the file
-- as it was chosen (network form), the copy kept in PaymentsImports, who imported it and when.
CREATE TABLE MOPaymentFiles (
    ImportID INTEGER PRIMARY KEY AUTOINCREMENT,
    SourceFile TEXT(255),
    KeptFile LONGTEXT,
    UserName TEXT(50),
    ImportTime DATETIME
);

-- The lines of collection files that passed their checks. The first nine fields are the nine items
-- of the converted line, in that order (the import fills them by position); UniqueImportLineKey
-- is the line's duplicate key (charge, date, series, number), a GUID once the line was rejected.
CREATE TABLE MOPaymentsImports (
    CLCID INTEGER,
    MIG_SRCID INTEGER,
    FIYID INTEGER,
    CLCDATE DATETIME,
    CLCSER TEXT(50),
    CLCNO INTEGER,
    TOTAL_CLC CURRENCY DEFAULT 0,
    TOTAL_CLL CURRENCY DEFAULT 0,
    PROSAV CURRENCY DEFAULT 0,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    SourceFileLineText LONGTEXT,
    MOPaymentFilesImportID INTEGER,
    SourceFileLineNUmber INTEGER,
    AFM TEXT(20),
    LineError YESNO DEFAULT 0,
    LineErrorDescr TEXT(255),
    UniqueImportLineKey TEXT(255),
    Rejected YESNO DEFAULT 0,
    AmountError YESNO DEFAULT 0,
    Comments TEXT(255),
    MDebtsXREVSH CURRENCY
);
CREATE INDEX MOPaymentsImports_UniqueImportLineKey ON MOPaymentsImports (UniqueImportLineKey);
CREATE INDEX MOPaymentsImports_MOPaymentFilesImportID ON MOPaymentsImports (MOPaymentFilesImportID);

-- The lines of collection files that failed their checks: the nine items as the file gave them
-- (any text), the line's number, its import and the reason (its first 255 characters).
CREATE TABLE MOPaymentsImportsErrors (
    CLCID LONGTEXT,
    MIG_SRCID LONGTEXT,
    FIYID LONGTEXT,
    CLCDATE LONGTEXT,
    CLCSER LONGTEXT,
    CLCNO LONGTEXT,
    TOTAL_CLC LONGTEXT,
    TOTAL_CLL LONGTEXT,
    PROSAV LONGTEXT,
    SourceFileLineNUmber INTEGER,
    MOPaymentFilesImportID INTEGER,
    reason TEXT(255),
    ID INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX MOPaymentsImportsErrors_MOPaymentFilesImportID ON MOPaymentsImportsErrors (MOPaymentFilesImportID);

-- Write-off files of the collection service: one row per accepted file (stored statement 209).
CREATE TABLE MORefundsFiles (
    ImportID INTEGER PRIMARY KEY AUTOINCREMENT,
    SourceFile TEXT(255),
    KeptFile LONGTEXT,
    UserName TEXT(50),
    ImportTime DATETIME
);

-- The lines of write-off files that passed their checks. The first eleven fields are the eleven
-- items of the line, in that order (the import fills them by position): Item01 to Item04 and
-- Item07 are kept as the service wrote them; InitialAmount is the charge's amount when it was
-- sent, WriteOffAmount what the service wrote off, Balance what the charge owes after it,
-- InitialCode the charge key (M_DEBT_ID) and GenesisID the service's key of the write-off, which
-- no later line may repeat.
CREATE TABLE MORefundsImports (
    Item01 TEXT(255),
    Item02 TEXT(255),
    Item03 TEXT(255),
    Item04 TEXT(255),
    InitialAmount CURRENCY,
    ExpiryDate DATETIME,
    Item07 TEXT(255),
    WriteOffAmount CURRENCY,
    Balance CURRENCY,
    InitialCode INTEGER,
    GenesisID INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    SourceFileLineText TEXT(255),
    MORefundFilesImportID INTEGER,
    SourceFileLineNUmber INTEGER,
    LineError YESNO DEFAULT 0,
    Rejected YESNO DEFAULT 0,
    LineErrorDescr TEXT(255)
);
CREATE INDEX MORefundsImports_GenesisID ON MORefundsImports (GenesisID);
CREATE INDEX MORefundsImports_MORefundFilesImportID ON MORefundsImports (MORefundFilesImportID);

-- The lines of write-off files that failed their checks: the eleven items (each cut to 250
-- characters and trimmed), the line's number, its import and the reason (cut to 250 characters).
CREATE TABLE MORefundImportErrors (
    Item01 TEXT(250),
    Item02 TEXT(250),
    Item03 TEXT(250),
    Item04 TEXT(250),
    InitialAmount TEXT(250),
    ExpiryDate TEXT(250),
    Item07 TEXT(250),
    WriteOffAmount TEXT(250),
    Balance TEXT(250),
    InitialCode TEXT(250),
    GenesisID TEXT(250),
    SourceFileLineNUmber INTEGER,
    MORefundFilesImportID INTEGER,
    reason TEXT(250),
    ID INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX MORefundImportErrors_MORefundFilesImportID ON MORefundImportErrors (MORefundFilesImportID);

-- The students as the operators' own lists offer them (ReportFields.TableName): plain columns
-- only, the students not deleted; read, never written.
CREATE VIEW UserListStudents AS SELECT CAST(AGM AS INTEGER) AS AGM, EPVNYMO, ONOMA, PATRVNYMO, MHTRVNYMO, EPVNYMO_INDEX, BIRTHDATE, TOPOSGEN, ODOS, TK, POLH, THLEFVNA, ADV_SMSPHONE, EMAIL FROM M_MASTER WHERE NOT DELETED;
