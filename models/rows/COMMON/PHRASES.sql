-- Stored SQL texts, fetched by number. "/&0/", "/&1/", ... stand where an SQL value may stand,
-- never inside quotes: the caller's values reach the engine as bound parameters (no quotes around
-- a placeholder, no quoting by the caller). Dates are bound as ISO text and compared through
-- date(), which also reads stored date-times. Only a fragment that the code makes (a piece of
-- SQL such as " AND SCHOOL_ID=3") is pasted as it is; the comment of such a text says so.
-- Before each text, "-- text N runs on DATABASE" names the database that the text is run on,
-- and "-- text N sample parameters: a|b|c" gives arguments that make a valid statement where a
-- bound value for every placeholder does not (a text that takes fragments); the checks use them.

-- text 11 runs on COMMON
-- The operator's own USERS row, by access code.
INSERT INTO PHRASES (ID, PHRASE) VALUES (11, 'SELECT * FROM USERS WHERE USER_CODE = /&0/');

-- text 27 runs on P001
-- Charges of an enrolment that hold payments or are still open: the enrolment cannot be destroyed.
INSERT INTO PHRASES (ID, PHRASE) VALUES (27, 'SELECT M_DEBT_ID FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND (IFNULL(PISTVSH, 0) <> 0 OR ROUND(IFNULL(XREVSH, 0) - IFNULL(XREVSH, 0) * IFNULL(DISCOUNT, 0) / 100 - IFNULL(PISTVSH, 0), 2) > 0)');

-- text 59 runs on P001
-- Income forecast: every charge that is not deleted with what remains to be paid on it.
INSERT INTO PHRASES (ID, PHRASE) VALUES (59, 'SELECT ROUND(IFNULL(XREVSH, 0) - IFNULL(PISTVSH, 0), 2) AS YPOLOIPO, AITIA, HMER_XRE, DEBTORDER FROM M_DEBTS WHERE NOT DELETED ORDER BY HMER_XRE, DEBTORDER');

-- text 67 runs on P001
-- Student lists: the candidate rows, one per enrolment with its student (deleted ones left out).
-- The text ends in a condition, so that a school's limit can be appended to it.
INSERT INTO PHRASES (ID, PHRASE) VALUES (67, 'SELECT M_MASTER.ONOMA, M_MASTER.EPVNYMO, M_MASTER.BIRTHDATE, M_MASTER.AGM AS MASTER_AGM, M_ETHSIA.HMEG, M_ETHSIA.MAUHMA, M_ETHSIA.TAJH, M_ETHSIA.KAUHGHTHS, M_ETHSIA.ANEGGR, M_ETHSIA.LESSON_ID, M_ETHSIA.ETHSIA_ID, M_ETHSIA.AGM AS ETHSIA_AGM FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM WHERE NOT M_MASTER.DELETED AND NOT M_ETHSIA.DELETED');

-- text 68 runs on P001
-- Student lists: the student has an enrolment in one of the chosen special lessons. /&1/ is a
-- text of the chosen names, each as "name", (double quotes doubled inside a name).
INSERT INTO PHRASES (ID, PHRASE) VALUES (68, 'SELECT ETHSIA_ID FROM M_ETHSIA WHERE AGM = /&0/ AND NOT DELETED AND XARAKTHRAS = ''Ε'' AND instr(/&1/, ''"'' || REPLACE(TRIM(MAUHMA), ''"'', ''""'') || ''",'') > 0');

-- text 69 runs on P001
-- Student lists: the student is a member of one of the chosen groups (names as in text 68).
INSERT INTO PHRASES (ID, PHRASE) VALUES (69, 'SELECT M_GROUPLink.GROUP_ID FROM M_GROUPLink INNER JOIN GROUPS ON GROUPS.GROUP_ID = M_GROUPLink.GROUP_ID WHERE M_GROUPLink.AGM = /&0/ AND NOT M_GROUPLink.DELETED AND NOT GROUPS.DELETED AND instr(/&1/, ''"'' || REPLACE(TRIM(GROUPS.NAME), ''"'', ''""'') || ''",'') > 0');

-- text 71 runs on P001
-- text 71 sample parameters: 15|=| AND SCHOOL_ID=1|2
-- Student lists: the student's year of study compared (/&1/, a fragment: "=", ">" or "<"; /&3/,
-- the number), optionally in one school (/&2/, a fragment: " AND SCHOOL_ID=n", or one blank).
INSERT INTO PHRASES (ID, PHRASE) VALUES (71, 'SELECT ETHSIA_ID FROM M_ETHSIA WHERE AGM = /&0/ AND NOT DELETED AND EF /&1/ /&3/ /&2/');

-- text 75 runs on P001
-- The enrolment still has an open charge.
INSERT INTO PHRASES (ID, PHRASE) VALUES (75, 'SELECT M_DEBT_ID FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND ROUND(IFNULL(XREVSH, 0) - IFNULL(XREVSH, 0) * IFNULL(DISCOUNT, 0) / 100 - IFNULL(PISTVSH, 0), 2) > 0');

-- text 85 runs on P001
-- New school year: the pre-enrolment charges due up to today (/&0/), to be marked deleted, with
-- the charges made from a template line that no longer exists (the roll-over logs and leaves
-- those, since it cannot tell what they were).
INSERT INTO PHRASES (ID, PHRASE) VALUES (85, 'SELECT * FROM M_DEBTS WHERE NOT DELETED AND IFNULL(TEMPLATE_ID, 0) <> 0 AND (TEMPLATE_ID IN (SELECT TEMPL_DEBT_ID FROM TEMPLATE_DEBTS WHERE COPY_TO = 1) OR TEMPLATE_ID NOT IN (SELECT TEMPL_DEBT_ID FROM TEMPLATE_DEBTS)) AND date(HMER_XRE) <= date(/&0/) ORDER BY M_DEBT_ID');

-- texts 86 to 95 run, in this order, when a branch enters the new school year, before the
-- classes move up (97) and the paid pre-enrolments are marked "@" again.
-- text 86 runs on P001
-- Last year's pre-enrolment marks are cleared.
INSERT INTO PHRASES (ID, PHRASE) VALUES (86, 'UPDATE M_MASTER SET MARK1 = '' '' WHERE MARK1 = ''@''');
-- text 87 runs on P001
-- The results of the student-list selections are emptied.
INSERT INTO PHRASES (ID, PHRASE) VALUES (87, 'DELETE FROM LISTLINKS');
-- text 88 runs on P001
-- Special-lesson enrolments of the ending year wait for their renewal.
INSERT INTO PHRASES (ID, PHRASE) VALUES (88, 'UPDATE M_ETHSIA SET ANEGGR = ''?'' WHERE XARAKTHRAS = ''Ε'' AND ANEGGR = ''+'' AND NOT DELETED');
-- text 89 runs on P001
-- The weekly lesson times of enrolments that wait become inactive; the renewal activates them.
INSERT INTO PHRASES (ID, PHRASE) VALUES (89, 'UPDATE M_HMERES SET Active = 0 WHERE Active AND ETHSIA_ID IN (SELECT ETHSIA_ID FROM M_ETHSIA WHERE XARAKTHRAS = ''Ε'' AND ANEGGR = ''?'')');
-- texts 90 to 95 have no year-end change of their own: they change nothing and keep their
-- places in the order for an installation's own statements.
-- text 90 runs on P001
INSERT INTO PHRASES (ID, PHRASE) VALUES (90, 'UPDATE SYSTEM_COUNTERS SET AGM = AGM WHERE 0 = 1');
-- text 91 runs on P001
INSERT INTO PHRASES (ID, PHRASE) VALUES (91, 'UPDATE SYSTEM_COUNTERS SET AGM = AGM WHERE 0 = 1');
-- text 92 runs on P001
INSERT INTO PHRASES (ID, PHRASE) VALUES (92, 'UPDATE SYSTEM_COUNTERS SET AGM = AGM WHERE 0 = 1');
-- text 93 runs on P001
INSERT INTO PHRASES (ID, PHRASE) VALUES (93, 'UPDATE SYSTEM_COUNTERS SET AGM = AGM WHERE 0 = 1');
-- text 94 runs on P001
INSERT INTO PHRASES (ID, PHRASE) VALUES (94, 'UPDATE SYSTEM_COUNTERS SET AGM = AGM WHERE 0 = 1');
-- text 95 runs on P001
INSERT INTO PHRASES (ID, PHRASE) VALUES (95, 'UPDATE SYSTEM_COUNTERS SET AGM = AGM WHERE 0 = 1');

-- text 96 runs on P001
-- The enrolment has an open charge of at least the given amount (/&1/, with a decimal point).
INSERT INTO PHRASES (ID, PHRASE) VALUES (96, 'SELECT M_DEBT_ID FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND ROUND(IFNULL(XREVSH, 0) - IFNULL(XREVSH, 0) * IFNULL(DISCOUNT, 0) / 100 - IFNULL(PISTVSH, 0), 2) >= /&1/');

-- text 97 runs on P001
-- New school year: every student moves up one public-school class, up to the highest rank
-- (/&0/, the highest ClassRank as text); a student in the highest class stays there, and one
-- without a class (0) stays without.
INSERT INTO PHRASES (ID, PHRASE) VALUES (97, 'UPDATE M_MASTER SET PubSchoolClassID = PubSchoolClassID + 1 WHERE PubSchoolClassID > 0 AND PubSchoolClassID < CAST(/&0/ AS INTEGER)');

-- text 104 runs on P001
-- Students examined in special lessons between two dates, with their enrolment, history line
-- and school; EXAM_DATE is the history line's exam date (both tables have an HMEJ).
INSERT INTO PHRASES (ID, PHRASE) VALUES (104, 'SELECT *, M_IST.HMEJ AS EXAM_DATE FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM INNER JOIN M_IST ON M_IST.ETHSIA_ID = M_ETHSIA.ETHSIA_ID INNER JOIN SCHOOLS ON SCHOOLS.SCHOOL_ID = M_ETHSIA.SCHOOL_ID WHERE NOT M_IST.DELETED AND M_ETHSIA.XARAKTHRAS = ''Ε'' AND date(M_IST.HMEJ) BETWEEN date(/&0/) AND date(/&1/) ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_ETHSIA.MAUHMA');

-- text 113 runs on P001
-- Students examined in general lessons between two dates, with their enrolment and school;
-- EXAM_DATE is the enrolment's exam date.
INSERT INTO PHRASES (ID, PHRASE) VALUES (113, 'SELECT *, M_ETHSIA.HMEJ AS EXAM_DATE FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM INNER JOIN SCHOOLS ON SCHOOLS.SCHOOL_ID = M_ETHSIA.SCHOOL_ID WHERE NOT M_ETHSIA.DELETED AND M_ETHSIA.XARAKTHRAS = ''Υ'' AND M_ETHSIA.EDITED AND date(M_ETHSIA.HMEJ) BETWEEN date(/&0/) AND date(/&1/) ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_ETHSIA.MAUHMA');

-- text 118 runs on P001
-- Student lists: the student has an enrolment in one of the chosen general lessons (names as in
-- text 68).
INSERT INTO PHRASES (ID, PHRASE) VALUES (118, 'SELECT ETHSIA_ID FROM M_ETHSIA WHERE AGM = /&0/ AND NOT DELETED AND XARAKTHRAS = ''Υ'' AND instr(/&1/, ''"'' || REPLACE(TRIM(MAUHMA), ''"'', ''""'') || ''",'') > 0');

-- text 121 runs on P001
-- Exit statistics: enrolments of this school year per lesson.
INSERT INTO PHRASES (ID, PHRASE) VALUES (121, 'SELECT IFNULL(MAUHMA, '''') AS MAUHMA, COUNT(*) AS BOOKINGS FROM M_ETHSIA WHERE NOT DELETED AND ANEGGR = ''+'' GROUP BY IFNULL(MAUHMA, '''') ORDER BY IFNULL(MAUHMA, '''')');

-- text 123 runs on P001
-- Charges of an enrolment due between two dates, for its balance.
INSERT INTO PHRASES (ID, PHRASE) VALUES (123, 'SELECT IFNULL(XREVSH, 0) AS XREVSH, IFNULL(DISCOUNT, 0) AS DISCOUNT, IFNULL(PISTVSH, 0) AS PISTVSH FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND date(HMER_XRE) BETWEEN date(/&1/) AND date(/&2/)');

-- text 124 runs on P001
-- Charges of a student due between two dates, for the student's balance.
INSERT INTO PHRASES (ID, PHRASE) VALUES (124, 'SELECT IFNULL(XREVSH, 0) AS XREVSH, IFNULL(DISCOUNT, 0) AS DISCOUNT, IFNULL(PISTVSH, 0) AS PISTVSH FROM M_DEBTS WHERE AGM = /&0/ AND NOT DELETED AND date(HMER_XRE) BETWEEN date(/&1/) AND date(/&2/)');

-- text 125 runs on P001
-- Exit statistics: all enrolments of this school year.
INSERT INTO PHRASES (ID, PHRASE) VALUES (125, 'SELECT COUNT(*) AS SYNOLO FROM M_ETHSIA WHERE NOT DELETED AND ANEGGR = ''+''');

-- text 127 runs on P001
-- New school year, when the setting NewSchoolYearClearTeacherFromYpMau says so: the general
-- lessons lose their teacher.
INSERT INTO PHRASES (ID, PHRASE) VALUES (127, 'UPDATE M_ETHSIA SET KAUHGHTHS = 0 WHERE XARAKTHRAS = ''Υ'' AND NOT DELETED');

-- text 131 runs on P001
-- Amount collected on an enrolment.
INSERT INTO PHRASES (ID, PHRASE) VALUES (131, 'SELECT ROUND(IFNULL(SUM(PISTVSH), 0), 2) AS RetVal FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND NOT DELETED');

-- text 173 runs on COMMON
-- The use count of one operation (/&0/) by one operator (/&1/ = USER_ID).
INSERT INTO PHRASES (ID, PHRASE) VALUES (173, 'SELECT * FROM AppOperationsUse WHERE AppOperationsID = /&0/ AND USER_ID = /&1/');

-- text 1 runs on P001
-- The card's general lessons of a student (/&0/ AGM) in the school (/&1/), in the columns of the
-- general-lessons grid: marker, syllabus mark, edited mark, lesson, exam date, school year, the
-- grades, rank, remarks, syllabus, active flag, key, teacher's lesson; then the fields that other
-- windows read.
INSERT INTO PHRASES (ID, PHRASE) VALUES (1, 'SELECT '''' AS Sel, CASE WHEN IFNULL(YLH, '''') <> '''' THEN 1 ELSE 0 END AS HasYlh, IFNULL(EDITED, 0) AS EDITED, MAUHMA, HMEJ, SXOL_ETOS, BAUMOS_A, BAUMOS_B, BAUMOS_C, NULL AS BAUMOS_D, RANK, PARATHRHS, YLH, IFNULL(ACTIVE, 0) AS ACTIVE, ETHSIA_ID, IFNULL(KAUHGHTHS, 0) AS KAUHGHTHS, AGM, LESSON_ID, INDEBT, MASTER_ID, SCHOOL_ID FROM M_ETHSIA WHERE AGM = /&0/ AND SCHOOL_ID = /&1/ AND XARAKTHRAS = ''Υ'' AND NOT DELETED ORDER BY MAUHMA, ETHSIA_ID');

-- text 2 runs on P001
-- The card's special lessons of a student (/&0/ AGM), those of the school (/&1/) first, then
-- those of the branch's other schools (IsCurSchool 0), in the columns of the special-lessons
-- grid: marker, enrolment sign, lesson, class, teacher's lesson, enrolment date, year of study,
-- withdrawal date, school year, registry numbers, period, key, IsCurSchool; then the fields that
-- other windows read.
INSERT INTO PHRASES (ID, PHRASE) VALUES (2, 'SELECT '''' AS Sel, ANEGGR, MAUHMA, TAJH, IFNULL(KAUHGHTHS, 0) AS KAUHGHTHS, HMEG, EF, DMARK, SXOL_ETOS, AA, ARIU_MAUHT, INSTANCE, ETHSIA_ID, CASE WHEN SCHOOL_ID = /&1/ THEN 1 ELSE 0 END AS IsCurSchool, AGM, LESSON_ID, LASTISTID, MASTER_ID, SCHOOL_ID FROM M_ETHSIA WHERE AGM = /&0/ AND XARAKTHRAS = ''Ε'' AND NOT DELETED ORDER BY IsCurSchool DESC, HMEG DESC, ETHSIA_ID DESC');

-- text 10 runs on P001
-- The students' list, every student (deleted ones too), in the order of the surname's search key.
INSERT INTO PHRASES (ID, PHRASE) VALUES (10, 'SELECT * FROM M_MASTER ORDER BY EPVNYMO_INDEX, ID');

-- text 16 runs on P001
-- The card's charges of a student (/&0/ AGM) in the school (/&1/), in the columns of the charges
-- grid: lesson, reason, charge, paid, balance (DebtBalance, in cents exactly), discount, receipts,
-- due date, payment date, key, comments; then the fields that other windows read.
INSERT INTO PHRASES (ID, PHRASE) VALUES (16, 'SELECT MAUHMA, AITIA, XREVSH, PISTVSH, DebtBalance(XREVSH, DISCOUNT, PISTVSH) AS YPOLOIPO, DISCOUNT, AR_APOD, HMER_XRE, HMER_PLHR, M_DEBT_ID, '''' AS SXOLIA, ETHSIA_ID, LESSON_ID, AGM FROM M_DEBTS WHERE AGM = /&0/ AND SCHOOL_ID = /&1/ AND NOT DELETED ORDER BY MAUHMA, ETHSIA_ID, DEBTORDER, HMER_XRE, M_DEBT_ID');

-- text 21 runs on P001
-- The card's groups and categories of a student (/&0/ AGM) in the school (/&1/; groups of no
-- school count in every one), in the columns of the groups grid: marker, kind, name, responsible
-- teacher; then the group's key and the membership row's ID.
INSERT INTO PHRASES (ID, PHRASE) VALUES (21, 'SELECT '''' AS Sel, CASE WHEN GROUPS.Category = ''Κατηγορία'' THEN ''Κατηγορία'' ELSE ''Ομάδα'' END AS Kind, GROUPS.NAME AS Name, IFNULL(GROUPS.K_MA_TEACH_CODE, 0) AS TEACH_CODE, GROUPS.GROUP_ID, M_GROUPLink.ID FROM M_GROUPLink INNER JOIN GROUPS ON GROUPS.GROUP_ID = M_GROUPLink.GROUP_ID WHERE M_GROUPLink.AGM = /&0/ AND NOT M_GROUPLink.DELETED AND (IFNULL(GROUPS.SCHOOL_ID, 0) = 0 OR GROUPS.SCHOOL_ID = /&1/) ORDER BY GROUPS.Category = ''Κατηγορία'', GROUPS.NAME');

-- text 23 runs on P001
-- A row for each enrolment that makes the student (/&0/ AGM) count as enrolled.
INSERT INTO PHRASES (ID, PHRASE) VALUES (23, 'SELECT ETHSIA_ID FROM M_ETHSIA WHERE AGM = /&0/ AND ANEGGR = ''+'' AND NOT DELETED');

-- text 24 runs on P001
-- The weekly schedule rows of a student (/&0/ AGM) in the school (/&1/), in day order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (24, 'SELECT Day, "From", "To", MAUHMA, ID, ETHSIA_ID, AGM, SortOrder FROM M_HMERES WHERE AGM = /&0/ AND SCHOOL_ID = /&1/ AND NOT DELETED ORDER BY SortOrder, "From"');

-- text 40 runs on P001
-- The enrolments of a student (/&0/ AGM) in the school (/&1/) that the schedule may name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (40, 'SELECT ETHSIA_ID, MAUHMA FROM M_ETHSIA WHERE AGM = /&0/ AND SCHOOL_ID = /&1/ AND ANEGGR = ''+'' AND NOT DELETED ORDER BY MAUHMA');

-- text 135 runs on P001
-- The students' list, active students only: not deleted and enrolled in a lesson, in the order
-- of the surname's search key.
INSERT INTO PHRASES (ID, PHRASE) VALUES (135, 'SELECT * FROM M_MASTER WHERE NOT DELETED AND EXISTS (SELECT 1 FROM M_ETHSIA WHERE M_ETHSIA.AGM = M_MASTER.AGM AND M_ETHSIA.ANEGGR = ''+'' AND NOT M_ETHSIA.DELETED) ORDER BY EPVNYMO_INDEX, ID');

-- text 149 runs on P001
-- The documents of a student (/&0/ AGM) kept in the school (/&1/) and branch (/&2/), with the
-- names of their kinds, earliest expiry first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (149, 'SELECT AS_Documents.Name, M_DOCUMENTS.ExpireDate, M_DOCUMENTS.Comments, M_DOCUMENTS.User, M_DOCUMENTS.ID, M_DOCUMENTS.AS_Documents_ID, M_DOCUMENTS.AGM FROM M_DOCUMENTS LEFT JOIN AS_Documents ON AS_Documents.ID = M_DOCUMENTS.AS_Documents_ID WHERE M_DOCUMENTS.AGM = /&0/ AND M_DOCUMENTS.SCHOOL_ID = /&1/ AND M_DOCUMENTS.BRANCH_ID = /&2/ AND NOT M_DOCUMENTS.DELETED ORDER BY M_DOCUMENTS.ExpireDate, M_DOCUMENTS.ID');

-- text 176 runs on P001
-- The documents that paid a charge (/&0/ M_DEBT_ID): number and amount of each of its cash lines
-- that is not cancelled, in the order they were written.
INSERT INTO PHRASES (ID, PHRASE) VALUES (176, 'SELECT O_APOD.AR_APOD, O_TAMEIO.StartAmount FROM O_TAMEIO LEFT JOIN O_APOD ON O_APOD.ID = O_TAMEIO.O_APOD_ID WHERE O_TAMEIO.M_DEBT_ID = /&0/ AND NOT O_TAMEIO.CANCELED ORDER BY O_TAMEIO.O_TAMEIO_ID');

-- text 28 runs on P001
-- The teachers' list, every teacher that is not deleted, in the order of the surname's search key.
INSERT INTO PHRASES (ID, PHRASE) VALUES (28, 'SELECT * FROM K_MASTER WHERE NOT DELETED ORDER BY EPVNYMO_INDEX, ONOMA, TEACH_CODE');

-- text 141 runs on P001
-- The teachers' list, active teachers only (K_MA_ACTIVE), whole rows as text 28 gives them.
INSERT INTO PHRASES (ID, PHRASE) VALUES (141, 'SELECT * FROM K_MASTER WHERE NOT DELETED AND K_MA_ACTIVE ORDER BY EPVNYMO_INDEX, ONOMA, TEACH_CODE');

-- text 29 runs on P001
-- A teacher's lessons (/&0/ the TEACH_CODE) in the school /&1/, by lesson name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (29, 'SELECT * FROM K_ETHSIA WHERE TEACH_CODE = /&0/ AND SCHOOL = /&1/ AND NOT DELETED ORDER BY MAUHMA, K_ET_ID');

-- text 32 runs on P001
-- A teacher's students (/&0/ the TEACH_CODE) in the school /&1/: the enrolments of this school year
-- ("+") whose teacher is one of the teacher's lessons, with the student's full name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (32, 'SELECT M_MASTER.EPVNYMO || '' '' || M_MASTER.ONOMA AS ONOMEPVN, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.AGM AS AGM, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID FROM (M_ETHSIA INNER JOIN K_ETHSIA ON M_ETHSIA.KAUHGHTHS = K_ETHSIA.K_ET_ID) INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM WHERE K_ETHSIA.TEACH_CODE = /&0/ AND M_ETHSIA.SCHOOL_ID = /&1/ AND M_ETHSIA.ANEGGR = ''+'' AND NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_ETHSIA.MAUHMA');

-- text 33 runs on P001
-- A teacher's groups (/&0/ the TEACH_CODE) in the school /&1/ that are not cancelled, by name,
-- with the group's lesson and kind.
INSERT INTO PHRASES (ID, PHRASE) VALUES (33, 'SELECT GROUP_ID, NAME, MAUHMA, Category FROM GROUPS WHERE K_MA_TEACH_CODE = /&0/ AND SCHOOL_ID = /&1/ AND NOT CANCELLATION ORDER BY INDEX_NAME, NAME, GROUP_ID');

-- text 37 runs on P001
-- A teacher's reductions for absence (/&0/ the TEACH_CODE), the latest first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (37, 'SELECT * FROM K_ABSENCE WHERE TEACH_CODE = /&0/ AND NOT BONUS AND NOT DELETED ORDER BY Date DESC, "From" DESC, K_AB_ID DESC');

-- text 38 runs on P001
-- A teacher's bonuses (/&0/ the TEACH_CODE), the latest first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (38, 'SELECT * FROM K_ABSENCE WHERE TEACH_CODE = /&0/ AND BONUS AND NOT DELETED ORDER BY Date DESC, "From" DESC, K_AB_ID DESC');

-- text 30 runs on P001
-- What keeps a teacher (/&0/ the TEACH_CODE) from being deleted: every enrolment that is not
-- deleted, of any school and any mark, whose teacher is one of the teacher's lessons, and every
-- group of the teacher that is not cancelled.
INSERT INTO PHRASES (ID, PHRASE) VALUES (30, 'SELECT ''Εγγραφή'' AS KIND, M_ETHSIA.ETHSIA_ID AS ID FROM M_ETHSIA INNER JOIN K_ETHSIA ON M_ETHSIA.KAUHGHTHS = K_ETHSIA.K_ET_ID WHERE K_ETHSIA.TEACH_CODE = /&0/ AND NOT M_ETHSIA.DELETED UNION ALL SELECT ''Ομάδα'' AS KIND, GROUP_ID AS ID FROM GROUPS WHERE K_MA_TEACH_CODE = /&0/ AND NOT CANCELLATION');

-- text 31 runs on P001
-- After a teacher (/&0/ the TEACH_CODE) is marked deleted: the teacher's lessons are marked too.
INSERT INTO PHRASES (ID, PHRASE) VALUES (31, 'UPDATE K_ETHSIA SET DELETED = 1 WHERE TEACH_CODE = /&0/');

-- text 39 runs on P001
-- After a teacher (/&0/ the TEACH_CODE) is marked deleted, and the lessons by text 31: the
-- teacher's reductions for absence and bonuses are marked too.
INSERT INTO PHRASES (ID, PHRASE) VALUES (39, 'UPDATE K_ABSENCE SET DELETED = 1 WHERE TEACH_CODE = /&0/');

-- text 36 runs on P001
-- What keeps a teacher's lesson (/&0/ the K_ET_ID) from being deleted: the enrolments that are not
-- deleted and name it as their teacher.
INSERT INTO PHRASES (ID, PHRASE) VALUES (36, 'SELECT ETHSIA_ID, AGM, MAUHMA FROM M_ETHSIA WHERE KAUHGHTHS = /&0/ AND NOT DELETED');

-- text 34 runs on P001
-- The lessons of the school /&0/ (its SCHOOL_ID), by name: the lessons a teacher may teach there.
INSERT INTO PHRASES (ID, PHRASE) VALUES (34, 'SELECT MAUHMA, LESSON_ID FROM LESSONS WHERE SCHOOL_ID = /&0/ ORDER BY MAUHMA, LESSON_ID');

-- text 35 runs on P001
-- The teachers that are not deleted, with the full name shown in the lists of teachers (ONOMEPVN).
INSERT INTO PHRASES (ID, PHRASE) VALUES (35, 'SELECT TEACH_CODE, TRIM(IFNULL(EPVNYMO, '''') || '' '' || IFNULL(ONOMA, '''')) AS ONOMEPVN FROM K_MASTER WHERE NOT DELETED ORDER BY EPVNYMO_INDEX, ONOMA, TEACH_CODE');

-- text 138 runs on P001
-- The live members of a student set (/&0/ the SET_ID), in the column order that the sets window
-- relies on: membership, student, enrolment, sign, display name, lesson, class, enrolment date.
INSERT INTO PHRASES (ID, PHRASE) VALUES (138, 'SELECT M_SETLink.ID AS ID, M_ETHSIA.AGM AS AGM, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.ANEGGR AS ANEGGR, IFNULL(M_MASTER.EPVNYMO, '''') || '' '' || IFNULL(M_MASTER.ONOMA, '''') AS STUDENT, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.TAJH AS TAJH, M_ETHSIA.HMEG AS HMEG FROM (M_SETLink INNER JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = M_SETLink.M_ET_ID) INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM WHERE M_SETLink.SET_ID = /&0/ AND NOT M_SETLink.DELETED AND NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_SETLink.ID');
-- text 61 runs on P001
-- text 61 sample parameters:  AND M_ETHSIA.SCHOOL_ID=1
-- Registry book: the enrolments that may enter a main book, one row each with the student and the
-- lesson. /&0/ is a fragment: " AND M_ETHSIA.SCHOOL_ID=n" for one school, one blank for all.
INSERT INTO PHRASES (ID, PHRASE) VALUES (61, 'SELECT M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.INSTANCE AS INSTANCE, M_ETHSIA.AGM AS AGM, M_ETHSIA.LESSON_ID AS LESSON_ID, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.TAJH AS TAJH, M_ETHSIA.HMEG AS HMEG, M_ETHSIA.TYPOS_EGGR AS TYPOS_EGGR, M_ETHSIA.METEGGRAFH AS METEGGRAFH, M_ETHSIA.KAUHGHTHS AS KAUHGHTHS, M_ETHSIA.SUPERVISOR AS SUPERVISOR, M_ETHSIA.PARAT_YPPO AS PARAT_YPPO, M_ETHSIA.LASTISTID AS LASTISTID, M_MASTER.EPVNYMO AS EPVNYMO, M_MASTER.ONOMA AS ONOMA, M_MASTER.PATRVNYMO AS PATRVNYMO, M_MASTER.BIRTHDATE AS BIRTHDATE, M_MASTER.ODOS AS ODOS, M_MASTER.TK AS TK, M_MASTER.POLH AS POLH, LESSONS.BOOK_ORDER AS BOOK_ORDER, LESSONS.SXOLH AS SXOLH, LESSONS.TMHMA AS TMHMA FROM (M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM) LEFT JOIN LESSONS ON LESSONS.LESSON_ID = M_ETHSIA.LESSON_ID WHERE NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED AND IFNULL(M_ETHSIA.ANEGGR, '''') <> ''?'' /&0/ ORDER BY M_ETHSIA.ETHSIA_ID');

-- text 62 runs on P001
-- Registry book: the enrolment (/&0/) was promoted by an exam dated from /&1/ to /&2/, both days
-- included.
INSERT INTO PHRASES (ID, PHRASE) VALUES (62, 'SELECT M_IST_ID FROM M_IST WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND LINE_TYPE = 210 AND date(HMEJ) >= date(/&1/) AND date(HMEJ) <= date(/&2/)');

-- text 63 runs on P001
-- Registry book: the placement exams of the enrolment (/&0/) since the school year's start (/&1/),
-- the earliest first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (63, 'SELECT HMEJ FROM M_IST WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND LINE_TYPE = 240 AND HMEJ IS NOT NULL AND date(HMEJ) >= date(/&1/) ORDER BY HMEJ');

-- text 159 runs on P001
-- text 159 sample parameters: '1,2,3'
-- Registry book: the chosen enrolments of a supplementary book, with the columns of text 61.
-- /&0/ is the list of their ids, "12,7,30", bound as one text.
INSERT INTO PHRASES (ID, PHRASE) VALUES (159, 'SELECT M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.INSTANCE AS INSTANCE, M_ETHSIA.AGM AS AGM, M_ETHSIA.LESSON_ID AS LESSON_ID, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.TAJH AS TAJH, M_ETHSIA.HMEG AS HMEG, M_ETHSIA.TYPOS_EGGR AS TYPOS_EGGR, M_ETHSIA.METEGGRAFH AS METEGGRAFH, M_ETHSIA.KAUHGHTHS AS KAUHGHTHS, M_ETHSIA.SUPERVISOR AS SUPERVISOR, M_ETHSIA.PARAT_YPPO AS PARAT_YPPO, M_ETHSIA.LASTISTID AS LASTISTID, M_MASTER.EPVNYMO AS EPVNYMO, M_MASTER.ONOMA AS ONOMA, M_MASTER.PATRVNYMO AS PATRVNYMO, M_MASTER.BIRTHDATE AS BIRTHDATE, M_MASTER.ODOS AS ODOS, M_MASTER.TK AS TK, M_MASTER.POLH AS POLH, LESSONS.BOOK_ORDER AS BOOK_ORDER, LESSONS.SXOLH AS SXOLH, LESSONS.TMHMA AS TMHMA FROM (M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM) LEFT JOIN LESSONS ON LESSONS.LESSON_ID = M_ETHSIA.LESSON_ID WHERE NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED AND instr('','' || /&0/ || '','', '','' || M_ETHSIA.ETHSIA_ID || '','') > 0 ORDER BY M_ETHSIA.ETHSIA_ID');

-- text 162 runs on YPPOBOOK
-- Registry book: the main books of the school year (/&0/), branch (/&1/) and school (/&2/, 0 for
-- all schools) that a supplementary book may complete; deleted books are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (162, 'SELECT ID, TableName FROM REGIST WHERE SchoolYear = /&0/ AND BranchID = /&1/ AND SchoolID = /&2/ AND NOT IFNULL(IsChild, 0) AND TableName NOT LIKE ''DEL%'' ORDER BY ID');

-- text 165 runs on YPPOBOOK
-- Registry book: the main book of the school year (/&0/), semester (/&1/, "A" or "B"), branch
-- (/&2/) and school (/&3/) printed already; deleted books are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (165, 'SELECT ID FROM REGIST WHERE SchoolYear = /&0/ AND Semester = /&1/ AND BranchID = /&2/ AND SchoolID = /&3/ AND NOT IFNULL(IsChild, 0) AND TableName NOT LIKE ''DEL%''');

-- text 166 runs on YPPOBOOK
-- Registry book: the end of the enrolment period of the main books of the school year (/&0/),
-- branch (/&1/) and school (/&2/), the latest first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (166, 'SELECT "To" FROM REGIST WHERE SchoolYear = /&0/ AND BranchID = /&1/ AND SchoolID = /&2/ AND NOT IFNULL(IsChild, 0) AND TableName NOT LIKE ''DEL%'' AND "To" IS NOT NULL ORDER BY date("To") DESC');

-- text 180 runs on P001
-- Registry book: the repeat exams (ΕΕ) of the enrolment (/&0/) held in the first semester
-- (September to January).
INSERT INTO PHRASES (ID, PHRASE) VALUES (180, 'SELECT M_IST_ID FROM M_IST WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND LINE_TYPE = 220 AND strftime(''%m'', HMEJ) IN (''09'', ''10'', ''11'', ''12'', ''01'')');

-- text 181 runs on P001
-- Registry book: the same in the second semester (February to August).
INSERT INTO PHRASES (ID, PHRASE) VALUES (181, 'SELECT M_IST_ID FROM M_IST WHERE ETHSIA_ID = /&0/ AND NOT DELETED AND LINE_TYPE = 220 AND strftime(''%m'', HMEJ) IN (''02'', ''03'', ''04'', ''05'', ''06'', ''07'', ''08'')');


-- text 155 runs on COMMON
-- text 155 sample parameters: 1|'x'
-- The operators of the operators window with their roles, built-in operators left out: all of
-- them (/&0/ the fragment "1") or only the operator of the code /&1/ (/&0/ the fragment "0").
INSERT INTO PHRASES (ID, PHRASE) VALUES (155, 'SELECT USERS.USER_CODE, USERS.USER_NAME, PersonsRoles.NAME AS Name, USERS.USER_ID, USERS.USER_ROLE, USERS.USER_ISADMIN FROM USERS LEFT JOIN PersonsRoles ON USERS.USER_ROLE = PersonsRoles.ID WHERE NOT USERS.HIDE_RECORD AND (/&0/ OR USERS.USER_CODE = /&1/) ORDER BY USERS.USER_ID');

-- text 19 runs on P001
-- The payment dialog's charges: the open charges (owing more than 0) of the student (/&0/ the
-- student number) in the school (/&1/), by date; YPOLOIPO is what each owes.
INSERT INTO PHRASES (ID, PHRASE) VALUES (19, 'SELECT M_DEBTS.*, DebtBalance(XREVSH, DISCOUNT, PISTVSH) AS YPOLOIPO FROM M_DEBTS WHERE AGM = /&0/ AND SCHOOL_ID = /&1/ AND NOT coalesce(DELETED, 0) AND DebtBalance(XREVSH, DISCOUNT, PISTVSH) > 0 ORDER BY HMER_XRE, MAUHMA, DEBTORDER, M_DEBT_ID');
-- text 174 runs on P001
-- The payment sources of documents not on credit, the default first, then by their order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (174, 'SELECT ID, Description FROM AS_PaymentSources WHERE NOT coalesce(DELETED, 0) AND NOT coalesce(IsCredit, 0) ORDER BY Isdefault DESC, SortOrder, ID');
-- text 175 runs on P001
-- The payment sources of documents on credit, the default first, then by their order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (175, 'SELECT ID, Description FROM AS_PaymentSources WHERE NOT coalesce(DELETED, 0) AND coalesce(IsCredit, 0) ORDER BY Isdefault DESC, SortOrder, ID');
-- text 192 runs on P001
-- The document types a payment may be issued as in the school (/&0/): active income types of the
-- school or of all schools, neither credit notes nor cancellations nor hidden, by their order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (192, 'SELECT InvoiceTypeID, Description FROM MDInvoiseTypes WHERE Active AND NOT coalesce(Isexpence, 0) AND NOT coalesce(IsCreditNote, 0) AND NOT coalesce(IsCancelation, 0) AND NOT coalesce(HideFromCombos, 0) AND (SchoolID = /&0/ OR coalesce(SchoolID, 0) = 0) ORDER BY SortOrder, InvoiceTypeID');


-- text 5 runs on P001
-- A lesson by its name (/&0/), the first of that name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (5, 'SELECT * FROM LESSONS WHERE MAUHMA = /&0/ ORDER BY LESSON_ID');

-- text 6 runs on P001
-- A lesson by its number (/&0/ the LESSON_ID).
INSERT INTO PHRASES (ID, PHRASE) VALUES (6, 'SELECT * FROM LESSONS WHERE LESSON_ID = /&0/');

-- text 7 runs on P001
-- The lessons whose numbers are in a list (/&0/: whole numbers joined by ",", no blanks), in
-- the order of their numbers.
INSERT INTO PHRASES (ID, PHRASE) VALUES (7, 'SELECT LESSON_ID, MAUHMA, SCHOOL_ID FROM LESSONS WHERE instr('','' || /&0/ || '','', '','' || LESSON_ID || '','') > 0 ORDER BY LESSON_ID');

-- text 8 runs on P001
-- The enrolments of a student (/&0/ AGM) that are not deleted, general and special ones.
INSERT INTO PHRASES (ID, PHRASE) VALUES (8, 'SELECT * FROM M_ETHSIA WHERE AGM = /&0/ AND NOT DELETED ORDER BY ETHSIA_ID');

-- text 9 runs on P001
-- The special-lesson enrolments of a student (/&0/ AGM) that still stand (not deleted, not
-- ended), whose lessons may name related lessons.
INSERT INTO PHRASES (ID, PHRASE) VALUES (9, 'SELECT LESSON_ID, ETHSIA_ID FROM M_ETHSIA WHERE AGM = /&0/ AND NOT DELETED AND XARAKTHRAS = ''Ε'' AND IFNULL(ANEGGR, '''') NOT IN (''-'', ''X'') ORDER BY ETHSIA_ID');

-- text 12 runs on P001
-- The lines of a debt scenario (/&0/ SCENE_ID) in the order the charges are made.
INSERT INTO PHRASES (ID, PHRASE) VALUES (12, 'SELECT TEMPL_DEBT_ID, SCENAR, AMMOUNT, DEBTORDER, dDate, Comments, ORDIN_FEE, ACCOUNT_NO FROM TEMPLATE_DEBTS WHERE SCENAR = /&0/ ORDER BY DEBTORDER, TEMPL_DEBT_ID');

-- text 13 runs on P001
-- The charges of a student (/&0/ AGM) on an account (/&1/ ACCOUNT_NO) that are not deleted.
INSERT INTO PHRASES (ID, PHRASE) VALUES (13, 'SELECT * FROM M_DEBTS WHERE AGM = /&0/ AND ACCOUNT_NO = /&1/ AND NOT DELETED');

-- text 106 runs on P001
-- The values offered for a new degree title: those of the title saved last.
INSERT INTO PHRASES (ID, PHRASE) VALUES (106, 'SELECT EXAMSDATE, Period, REGNUMBER, DEGREERANKNO, TEACHER, BIRTHPLACE, MEMBERS, DEXAMSDATE, DEGREEID FROM GRADUATES WHERE NOT DELETED AND CONFIRMED ORDER BY LASTEDITED DESC, ID DESC LIMIT 1');

-- text 107 runs on P001
-- The degree titles of a student (/&0/: the student number) that are not deleted.
INSERT INTO PHRASES (ID, PHRASE) VALUES (107, 'SELECT * FROM GRADUATES WHERE AGM = /&0/ AND NOT DELETED ORDER BY ID');

-- text 108 runs on P001
-- The related lessons of a lesson with their full titles. /&0/ takes a fragment: the LESSON_IDs
-- of the lesson's RELATIVES, checked to be whole numbers and joined by ",".
-- text 108 sample parameters: 1,2
INSERT INTO PHRASES (ID, PHRASE) VALUES (108, 'SELECT LESSON_ID, FULLTITLE FROM LESSONS WHERE LESSON_ID IN (/&0/) ORDER BY LESSON_ID');

-- text 109 runs on P001
-- The exam lines that hold a student's grades (/&0/: the student number) in the lesson of a full
-- title (/&1/).
INSERT INTO PHRASES (ID, PHRASE) VALUES (109, 'SELECT BAUMOS_A, BAUMOS_B, BAUMOS_C FROM M_IST WHERE AGM = /&0/ AND NOT DELETED AND LINE_TYPE BETWEEN 200 AND 299 AND MAUHMA IN (SELECT MAUHMA FROM LESSONS WHERE FULLTITLE = /&1/)');

-- text 110 runs on P001
-- The exam lines of an enrolment (/&0/: its INSTANCE) in a school year (/&1/), in the order they
-- were taken: a degree title's document uses the last one.
INSERT INTO PHRASES (ID, PHRASE) VALUES (110, 'SELECT PARATHRHS, PARATHRHS2, HMEJ, TAJH, NEA_TAJH, BAUMOS_A, BAUMOS_B, BAUMOS_C, RANK AS Rank FROM M_IST WHERE INSTANCE = /&0/ AND SXOL_ETOS = /&1/ AND NOT DELETED AND LINE_TYPE BETWEEN 200 AND 299 ORDER BY HMEJ, M_IST_ID');

-- text 14 runs on P001
-- The charges of one enrolment (/&0/: ETHSIA_ID) of a student (/&1/: the student number), those
-- marked for deletion included, for the debt editor.
INSERT INTO PHRASES (ID, PHRASE) VALUES (14, 'SELECT * FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND AGM = /&1/ ORDER BY DEBTORDER, HMER_XRE, M_DEBT_ID');

-- text 20 runs on P001
-- The charges of a student (/&0/: the student number) in one lesson (/&1/: its name) of a school
-- (/&2/: SCHOOL_ID), those marked for deletion included, for the debt editor.
INSERT INTO PHRASES (ID, PHRASE) VALUES (20, 'SELECT * FROM M_DEBTS WHERE AGM = /&0/ AND MAUHMA = /&1/ AND SCHOOL_ID = /&2/ ORDER BY ETHSIA_ID, DEBTORDER, HMER_XRE, M_DEBT_ID');

-- text 189 runs on P001
-- The money-order rows of the charges of a student (/&0/: the student number).
INSERT INTO PHRASES (ID, PHRASE) VALUES (189, 'SELECT MoneyOrders.M_DEBT_ID FROM MoneyOrders INNER JOIN M_DEBTS ON M_DEBTS.M_DEBT_ID = MoneyOrders.M_DEBT_ID WHERE M_DEBTS.AGM = /&0/ ORDER BY MoneyOrders.M_DEBT_ID');
-- text 45 runs on P001
-- The groups and categories of the school /&0/ (those of every school, SCHOOL_ID 0, too) that are
-- not deleted, whole rows, in the order of the name's search key.
INSERT INTO PHRASES (ID, PHRASE) VALUES (45, 'SELECT * FROM GROUPS WHERE NOT DELETED AND (IFNULL(SCHOOL_ID, 0) = 0 OR SCHOOL_ID = /&0/) ORDER BY INDEX_NAME, NAME, GROUP_ID');

-- text 46 runs on P001
-- The members of a group (/&0/ the GROUP_ID) that are not deleted, with the student's name as
-- shown, by surname.
INSERT INTO PHRASES (ID, PHRASE) VALUES (46, 'SELECT TRIM(IFNULL(M_MASTER.EPVNYMO, '''') || '' '' || IFNULL(M_MASTER.ONOMA, '''')) AS ONOMEPVN, M_GROUPLink.ID AS ID, M_GROUPLink.AGM AS AGM, M_GROUPLink.GROUP_ID AS GROUP_ID FROM M_GROUPLink LEFT JOIN M_MASTER ON M_MASTER.AGM = M_GROUPLink.AGM WHERE M_GROUPLink.GROUP_ID = /&0/ AND NOT M_GROUPLink.DELETED ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_GROUPLink.ID');

-- text 47 runs on P001
-- The teachers that a group may have as responsible, by surname: code and full name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (47, 'SELECT TEACH_CODE, TRIM(IFNULL(EPVNYMO, '''') || '' '' || IFNULL(ONOMA, '''')) AS K_ONOMEPVN FROM K_MASTER WHERE NOT DELETED ORDER BY EPVNYMO_INDEX, EPVNYMO, ONOMA, TEACH_CODE');

-- text 48 runs on P001
-- The weekly timetable of a group (/&0/ the GROUP_ID), rows not deleted, by weekday and hour.
INSERT INTO PHRASES (ID, PHRASE) VALUES (48, 'SELECT Day, "From", "To", DELETED, ID, GROUP_ID, SortOrder FROM G_HMERES WHERE GROUP_ID = /&0/ AND NOT DELETED ORDER BY SortOrder, "From", ID');

-- text 49 runs on P001
-- After a group (/&0/ the GROUP_ID) is marked deleted: its timetable rows are marked too (the
-- teachers' pay reads none of them again). Members it has none: a group with members is not deleted.
INSERT INTO PHRASES (ID, PHRASE) VALUES (49, 'UPDATE G_HMERES SET DELETED = 1 WHERE GROUP_ID = /&0/ AND NOT DELETED');

-- text 163 runs on P001
-- The live membership rows of a student (/&0/ AGM) in a group (/&1/ GROUP_ID).
INSERT INTO PHRASES (ID, PHRASE) VALUES (163, 'SELECT * FROM M_GROUPLink WHERE AGM = /&0/ AND GROUP_ID = /&1/ AND NOT DELETED');

-- text 164 runs on P001
-- Removes every member of a group (/&0/ the GROUP_ID): the membership rows are marked deleted.
INSERT INTO PHRASES (ID, PHRASE) VALUES (164, 'UPDATE M_GROUPLink SET DELETED = 1 WHERE GROUP_ID = /&0/ AND NOT DELETED');
-- text 64 runs on TEMPLATE
-- text 64 sample parameters: YPPO_BOOK| ,NAME_INDEX
-- Registry book: every line of a book table (/&0/, a table name that the code writes), grouped
-- by lesson in the book's order; /&1/ is the order within a lesson that the code appends to the
-- ORDER BY list (" ,NAME_INDEX", " ,CLASSORDER, NAME_INDEX" or " ,HMEG").
INSERT INTO PHRASES (ID, PHRASE) VALUES (64, 'SELECT * FROM /&0/ ORDER BY LESSONORDER, MAUHMA /&1/');

-- text 65 runs on P001
-- text 65 sample parameters: M_ETHSIA
-- Registry book, semester A: the register numbers (/&1/ in the whole book, /&2/ within the
-- lesson) of the rows of a table (/&0/: M_ETHSIA or M_IST, written by the code) of an enrolment
-- instance (/&3/).
INSERT INTO PHRASES (ID, PHRASE) VALUES (65, 'UPDATE /&0/ SET ARIU_MAUHT = /&1/, AA = /&2/ WHERE INSTANCE = /&3/');

-- text 66 runs on P001
-- text 66 sample parameters: M_IST
-- Registry book, semester B: the same as text 65 in the numbers of semester B.
INSERT INTO PHRASES (ID, PHRASE) VALUES (66, 'UPDATE /&0/ SET ARIU_MAUHT_B = /&1/, AA_B = /&2/ WHERE INSTANCE = /&3/');

-- text 102 runs on TEMPLATE
-- text 102 sample parameters: YPPO_BOOK
-- Registry book: the lessons of a book table (/&0/, written by the code) in the book's order,
-- with the number of their lines.
INSERT INTO PHRASES (ID, PHRASE) VALUES (102, 'SELECT MAUHMA, COUNT(*) AS SUBSUM FROM /&0/ GROUP BY LESSONORDER, MAUHMA ORDER BY LESSONORDER, MAUHMA');

-- text 156 runs on YPPOBOOK
-- Registry book: the table of the printed books in a new registry-book database, as the model
-- YPPOBOOK.sql makes it.
INSERT INTO PHRASES (ID, PHRASE) VALUES (156, 'CREATE TABLE IF NOT EXISTS REGIST (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, ParentTableName TEXT(50), TableName TEXT(50), Title TEXT(255), SchoolYear TEXT(9), OtherInfo TEXT(255), BranchID INTEGER, SchoolID INTEGER, ShortOrder INTEGER, Stamp DATETIME, "SQL" LONGTEXT, SumText LONGTEXT, Semester TEXT(1), SchoolsAll YESNO DEFAULT 0, "From" DATETIME, "To" DATETIME, ExFrom DATETIME, ExTo DATETIME, PrintDate TEXT(50), "User" TEXT(50), IsChild YESNO DEFAULT 0, CertifiedLocked YESNO DEFAULT 0)');

-- text 167 runs on P001
-- text 167 sample parameters: 1| AND SCHOOL_ID = 1
-- Registry book: the enrolments of a school year (/&0/) whose register numbers a new main book
-- clears; /&1/ is the school condition that the code writes (" AND SCHOOL_ID = 2", or " ").
INSERT INTO PHRASES (ID, PHRASE) VALUES (167, 'SELECT ETHSIA_ID, ARIU_MAUHT, AA, ARIU_MAUHT_B, AA_B, INSTANCE FROM M_ETHSIA WHERE SXOL_ETOS = /&0/ /&1/');

-- text 168 runs on YPPOBOOK
-- Registry book: the semester-A books (main and supplementary) of the school year (/&0/), branch
-- (/&1/) and school (/&2/), the oldest first; deleted books are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (168, 'SELECT TableName FROM REGIST WHERE SchoolYear = /&0/ AND BranchID = /&1/ AND SchoolID = /&2/ AND Semester = ''A'' AND TableName NOT LIKE ''DEL%'' ORDER BY ID');
-- text 72 runs on P001
-- Student lists, the printed list: the operator's LISTLINKS rows (/&0/ the operator's code) with
-- the student and the enrolment; RUNKEY is the line's place in the printed order. The code appends
-- its ordering behind the text.
INSERT INTO PHRASES (ID, PHRASE) VALUES (72, 'SELECT M_MASTER.EPVNYMO || '' '' || substr(IFNULL(M_MASTER.PATRVNYMO, ''''), 1, 1) || ''. '' || IFNULL(M_MASTER.ONOMA, '''') || '' ('' || CAST(M_MASTER.AGM AS INTEGER) || '')'' AS STUDENT, CAST(M_MASTER.AGM AS INTEGER) AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.EPVNYMO_INDEX, M_ETHSIA.ETHSIA_ID, M_ETHSIA.MAUHMA, M_ETHSIA.TAJH, M_ETHSIA.ANEGGR, LISTLINKS.Sign AS SIGN, LISTLINKS.TEACHER, LISTLINKS.SORTTEXT, LISTLINKS.DEBT, LISTLINKS.OTHERINFOS, LISTLINKS.RUNKEY FROM (LISTLINKS INNER JOIN M_MASTER ON M_MASTER.AGM = LISTLINKS.AGM) INNER JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = LISTLINKS.ETHSIA_ID WHERE LISTLINKS.USER_CODE = /&0/');

-- text 76 runs on P001
-- Student lists, the labels: one row per listed student of the operator (/&0/ his code).
INSERT INTO PHRASES (ID, PHRASE) VALUES (76, 'SELECT DISTINCT CAST(LISTLINKS.AGM AS INTEGER) AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.ODOS, M_MASTER.TK, M_MASTER.POLH, M_MASTER.EPVNYMO_INDEX FROM LISTLINKS INNER JOIN M_MASTER ON M_MASTER.AGM = LISTLINKS.AGM WHERE LISTLINKS.USER_CODE = /&0/ AND NOT M_MASTER.DELETED ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, AGM');

-- text 111 runs on P001
-- Student lists, the certificates: one row per listed enrolment of the operator (/&0/ his code)
-- with its student and its last history line that began by the end of the period (/&2/) and was
-- not closed before its start (/&1/).
INSERT INTO PHRASES (ID, PHRASE) VALUES (111, 'SELECT CAST(LISTLINKS.AGM AS INTEGER) AS AGM, LISTLINKS.ETHSIA_ID, LISTLINKS.OTHERINFOS, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.BIRTHDATE, M_MASTER.TOPOSGEN, M_MASTER.FYLO, M_MASTER.PHOTO, M_IST.MAUHMA, M_IST.TAJH, M_IST.SXOL_ETOS, M_IST.HMEG, M_IST.DMARK, M_IST.TEACH_NAME FROM (LISTLINKS INNER JOIN M_MASTER ON M_MASTER.AGM = LISTLINKS.AGM) INNER JOIN M_IST ON M_IST.ETHSIA_ID = LISTLINKS.ETHSIA_ID WHERE LISTLINKS.USER_CODE = /&0/ AND M_IST.M_IST_ID = (SELECT MAX(I.M_IST_ID) FROM M_IST AS I WHERE I.ETHSIA_ID = LISTLINKS.ETHSIA_ID AND NOT I.DELETED AND date(I.HMEG) <= date(/&2/)) AND (M_IST.DMARK IS NULL OR date(M_IST.DMARK) >= date(/&1/)) ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, AGM, M_IST.MAUHMA');

-- text 112 runs on P001
-- Student lists, the lessons under each certificate: the enrolments of the listed student whose
-- lesson is among the related lessons of the listed enrolment (",id,id," in OTHERINFOS), held in
-- the period (/&0/ to /&1/), of the operator's rows only (/&2/ his code). LINK_ID is the listed
-- enrolment whose certificate shows the row.
INSERT INTO PHRASES (ID, PHRASE) VALUES (112, 'SELECT LISTLINKS.ETHSIA_ID AS LINK_ID, CAST(M_ETHSIA.AGM AS INTEGER) AS AGM, M_ETHSIA.ETHSIA_ID, M_ETHSIA.LESSON_ID, M_ETHSIA.MAUHMA, M_ETHSIA.TAJH, M_ETHSIA.HMEG FROM LISTLINKS INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = LISTLINKS.AGM WHERE LISTLINKS.USER_CODE = /&2/ AND NOT M_ETHSIA.DELETED AND M_ETHSIA.ETHSIA_ID <> LISTLINKS.ETHSIA_ID AND instr(IFNULL(LISTLINKS.OTHERINFOS, ''''), '','' || M_ETHSIA.LESSON_ID || '','') > 0 AND date(M_ETHSIA.HMEG) <= date(/&1/) AND (M_ETHSIA.DMARK IS NULL OR date(M_ETHSIA.DMARK) >= date(/&0/)) ORDER BY LINK_ID, M_ETHSIA.MAUHMA');

-- text 214 runs on P001
-- Student lists, the running number of a printed line: the places of the printed order (/&0/ the
-- operator's code) that come before the line's own (/&1/ its RUNKEY); their count plus one is the
-- line's number, so the lines of one student share it.
INSERT INTO PHRASES (ID, PHRASE) VALUES (214, 'SELECT DISTINCT RUNKEY FROM LISTLINKS WHERE USER_CODE = /&0/ AND RUNKEY < /&1/');
-- text 178 runs on P001
-- Student documents: the enrolment /&0/ with its student's and school's fields, each a placeholder
-- of the templates; the student's number also as "M_MASTER.AGM".
INSERT INTO PHRASES (ID, PHRASE) VALUES (178, 'SELECT M_MASTER.*, M_ETHSIA.*, M_MASTER.AGM AS "M_MASTER.AGM", SCHOOLS.NAME AS SCHOOLNAME FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM LEFT JOIN SCHOOLS ON SCHOOLS.SCHOOL_ID = M_ETHSIA.SCHOOL_ID WHERE M_ETHSIA.ETHSIA_ID = /&0/');

-- text 179 runs on COMMON
-- Student documents: the tables a template may hold, one row each: the placeholder's Name and the
-- Query (one SELECT on the branch database) whose rows make the table; %School%, %AGM% and
-- %ETHSIAID% stand for the school, the student and the enrolment, and are bound as numbers.
INSERT INTO PHRASES (ID, PHRASE) VALUES (179, 'SELECT ''MATHIMATA'' AS Name, ''SELECT MAUHMA AS "Μάθημα", strftime(''''%d/%m/%Y'''', HMEG) AS "Εγγραφή", SXOL_ETOS AS "Σχολικό έτος", TAJH AS "Τάξη" FROM M_ETHSIA WHERE AGM = %AGM% AND SCHOOL_ID = %School% AND NOT DELETED ORDER BY HMEG, ETHSIA_ID'' AS Query UNION ALL SELECT ''XREOSEIS'', ''SELECT strftime(''''%d/%m/%Y'''', HMER_XRE) AS "Ημερομηνία", AITIA AS "Αιτία", printf(''''%.2f'''', IFNULL(XREVSH, 0)) AS "Χρέωση", printf(''''%.2f'''', IFNULL(PISTVSH, 0)) AS "Πίστωση" FROM M_DEBTS WHERE ETHSIA_ID = %ETHSIAID% AND NOT DELETED ORDER BY HMER_XRE, DEBTORDER''');

-- text 3 runs on P001
-- The teachers' assignments to a lesson (/&0/: its name) at a school (/&1/: SCHOOL_ID), for the
-- teacher list of the enrolment dialog: K_ET_ID and the teacher's name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (3, 'SELECT K_ETHSIA.K_ET_ID, TRIM(IFNULL(K_MASTER.EPVNYMO, '''') || '' '' || IFNULL(K_MASTER.ONOMA, '''')) AS K_ONOMEPVN FROM K_ETHSIA INNER JOIN K_MASTER ON K_MASTER.TEACH_CODE = K_ETHSIA.TEACH_CODE WHERE K_ETHSIA.MAUHMA = /&0/ AND K_ETHSIA.SCHOOL = /&1/ AND NOT K_ETHSIA.DELETED AND NOT K_MASTER.DELETED ORDER BY K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA, K_ETHSIA.K_ET_ID');

-- text 4 runs on P001
-- The special lessons ("Ε") of a school (/&0/: SCHOOL_ID), by name, for the enrolment dialog.
INSERT INTO PHRASES (ID, PHRASE) VALUES (4, 'SELECT MAUHMA, LESSON_ID FROM LESSONS WHERE XARAKTHRAS = ''Ε'' AND SCHOOL_ID = /&0/ ORDER BY MAUHMA, LESSON_ID');

-- text 15 runs on P001
-- The classes of a class set (/&0/: CLASS_SET), in their order, for the enrolment dialog.
INSERT INTO PHRASES (ID, PHRASE) VALUES (15, 'SELECT CLASSCODE, GREEK FROM LEVELS WHERE CLASS_SET = /&0/ ORDER BY CLASSORDER, CLASSCODE');
-- text 41 runs on P001
-- Teachers' pay: the enrolments of the teacher's lesson /&0/ (its K_ET_ID), one row each with the
-- lesson's rates repeated, the pay way's name and the student; enrolments and students that are
-- deleted are left out. By student.
INSERT INTO PHRASES (ID, PHRASE) VALUES (41, 'SELECT K_ETHSIA.MAUHMA AS LESSON_MAUHMA, K_ETHSIA.ANA_VRA AS ANA_VRA, K_ETHSIA.ANA_MHNA AS ANA_MHNA, K_ETHSIA.ANA_MAUHTH AS ANA_MAUHTH, K_ETHSIA.KRATHS_DRX AS KRATHS_DRX, K_ETHSIA.KRATHS_POS AS KRATHS_POS, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.ANEGGR AS ANEGGR, M_ETHSIA.HMEG AS HMEG, M_ETHSIA.DMARK AS DMARK, M_ETHSIA.TROPOS_PLHR_KAUHGHTH AS TROPOS_PLHR_KAUHGHTH, M_ETHSIA.CALC_FROM_HERE AS CALC_FROM_HERE, M_ETHSIA.TEACH_CRED AS TEACH_CRED, TROPOI_PLHR.TROPOS AS TROPOS, M_MASTER.EPVNYMO AS EPVNYMO, M_MASTER.PATRVNYMO AS PATRVNYMO, M_MASTER.ONOMA AS ONOMA FROM ((M_ETHSIA INNER JOIN K_ETHSIA ON K_ETHSIA.K_ET_ID = M_ETHSIA.KAUHGHTHS) INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM) LEFT JOIN TROPOI_PLHR ON TROPOI_PLHR.TROPOI_PLHR_ID = M_ETHSIA.TROPOS_PLHR_KAUHGHTH WHERE M_ETHSIA.KAUHGHTHS = /&0/ AND NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_ETHSIA.ETHSIA_ID');

-- text 42 runs on P001
-- Teachers' pay: the lessons of the teacher /&0/ (its TEACH_CODE), one row each with the teacher's
-- names; deleted lessons are left out. By lesson.
INSERT INTO PHRASES (ID, PHRASE) VALUES (42, 'SELECT K_MASTER.EPVNYMO AS EPVNYMO, K_MASTER.ONOMA AS ONOMA, K_MASTER.TEACH_CODE AS TEACH_CODE, K_ETHSIA.K_ET_ID AS K_ET_ID FROM K_MASTER INNER JOIN K_ETHSIA ON K_ETHSIA.TEACH_CODE = K_MASTER.TEACH_CODE WHERE K_MASTER.TEACH_CODE = /&0/ AND NOT K_MASTER.DELETED AND NOT K_ETHSIA.DELETED ORDER BY K_ETHSIA.MAUHMA, K_ETHSIA.K_ET_ID');

-- text 43 runs on P001
-- Teachers' pay: the lessons of every teacher that is not deleted, active or not (a teacher who
-- stopped still earned the period's pay), as text 42; by teacher, then by lesson.
INSERT INTO PHRASES (ID, PHRASE) VALUES (43, 'SELECT K_MASTER.EPVNYMO AS EPVNYMO, K_MASTER.ONOMA AS ONOMA, K_MASTER.TEACH_CODE AS TEACH_CODE, K_ETHSIA.K_ET_ID AS K_ET_ID FROM K_MASTER INNER JOIN K_ETHSIA ON K_ETHSIA.TEACH_CODE = K_MASTER.TEACH_CODE WHERE NOT K_MASTER.DELETED AND NOT K_ETHSIA.DELETED ORDER BY K_MASTER.EPVNYMO_INDEX, K_MASTER.EPVNYMO, K_MASTER.ONOMA, K_MASTER.TEACH_CODE, K_ETHSIA.MAUHMA, K_ETHSIA.K_ET_ID');

-- text 44 runs on P001
-- Teachers' pay from collected charges: the charges of the enrolments of the teacher's lesson /&0/
-- (its K_ET_ID) that fall due (HMER_XRE) from /&1/ to /&2/, both included, of every kind (a charge
-- without a teacher's credit gives a share of 0), with the enrolment, the student and the lesson's
-- rates; deleted charges, enrolments and students are left out. By student, then by due date.
INSERT INTO PHRASES (ID, PHRASE) VALUES (44, 'SELECT M_DEBTS.XREVSH AS XREVSH, M_DEBTS.DISCOUNT AS DISCOUNT, M_DEBTS.PISTVSH AS PISTVSH, M_DEBTS.TEACHER_CREDIT AS TEACHER_CREDIT, M_DEBTS.M_DEBT_ID AS M_DEBT_ID, M_DEBTS.HMER_XRE AS HMER_XRE, M_DEBTS.HMER_PLHR AS HMER_PLHR, M_DEBTS.AITIA AS AITIA, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.ANEGGR AS ANEGGR, M_ETHSIA.HMEG AS HMEG, M_MASTER.EPVNYMO AS EPVNYMO, M_MASTER.PATRVNYMO AS PATRVNYMO, M_MASTER.ONOMA AS ONOMA, K_ETHSIA.ANA_MHNA AS ANA_MHNA, K_ETHSIA.KRATHS_DRX AS KRATHS_DRX, K_ETHSIA.KRATHS_POS AS KRATHS_POS FROM ((M_DEBTS INNER JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = M_DEBTS.ETHSIA_ID) INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM) INNER JOIN K_ETHSIA ON K_ETHSIA.K_ET_ID = M_ETHSIA.KAUHGHTHS WHERE M_ETHSIA.KAUHGHTHS = /&0/ AND NOT M_DEBTS.DELETED AND NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED AND date(M_DEBTS.HMER_XRE) BETWEEN date(/&1/) AND date(/&2/) ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_ETHSIA.ETHSIA_ID, date(M_DEBTS.HMER_XRE), M_DEBTS.DEBTORDER, M_DEBTS.M_DEBT_ID');

-- text 50 runs on P001
-- text 50 sample parameters:  AND TEACH_CODE=1
-- Teachers' pay: the teachers that are not deleted, active or not. /&0/ is a fragment: one blank
-- for all teachers, " AND TEACH_CODE=n" for one. By teacher.
INSERT INTO PHRASES (ID, PHRASE) VALUES (50, 'SELECT EPVNYMO, ONOMA, TEACH_CODE FROM K_MASTER WHERE NOT DELETED /&0/ ORDER BY EPVNYMO_INDEX, EPVNYMO, ONOMA, TEACH_CODE');

-- text 51 runs on P001
-- Teachers' pay: the groups that the teacher /&0/ (its TEACH_CODE) leads, groups only (a category
-- has no pay) and not deleted, with their dates and rates. By name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (51, 'SELECT GROUP_ID, NAME, MAUHMA, GSTART, GEND, GANA_VRA, GANA_MHNA, GANA_MAUHTH, KRATHS_DRX, KRATHS_POS FROM GROUPS WHERE K_MA_TEACH_CODE = /&0/ AND NOT DELETED AND Category = ''Ομάδα'' ORDER BY INDEX_NAME, NAME, GROUP_ID');
-- text 99 runs on P001
-- Lessons window: the lessons of school /&0/, every field, by name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (99, 'SELECT * FROM LESSONS WHERE SCHOOL_ID = /&0/ ORDER BY MAUHMA, LESSON_ID');
-- text 105 runs on P001
-- Lessons window: the full names already given to lessons of kind /&0/ of school /&1/, each once.
INSERT INTO PHRASES (ID, PHRASE) VALUES (105, 'SELECT DISTINCT FULLTITLE FROM LESSONS WHERE XARAKTHRAS = /&0/ AND SCHOOL_ID = /&1/ AND IFNULL(FULLTITLE, '''') <> '''' ORDER BY FULLTITLE');
-- text 116 runs on P001
-- Lessons print-out: the lessons of school /&0/ by name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (116, 'SELECT LESSON_ID, MAUHMA, ANAGNVRISM, XARAKTHRAS, RELATIVES FROM LESSONS WHERE SCHOOL_ID = /&0/ ORDER BY MAUHMA, LESSON_ID');
-- text 117 runs on P001
-- Lessons print-out: the lessons of school /&0/ by code.
INSERT INTO PHRASES (ID, PHRASE) VALUES (117, 'SELECT LESSON_ID, MAUHMA, ANAGNVRISM, XARAKTHRAS, RELATIVES FROM LESSONS WHERE SCHOOL_ID = /&0/ ORDER BY LESSON_ID');
-- text 190 runs on P001
-- The document types of an expense entered in the school (/&0/): active expense types of the
-- school or of all schools, neither cancellations nor hidden, by their order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (190, 'SELECT InvoiceTypeID, Description FROM MDInvoiseTypes WHERE Active AND coalesce(Isexpence, 0) AND NOT coalesce(IsCancelation, 0) AND NOT coalesce(HideFromCombos, 0) AND (SchoolID = /&0/ OR coalesce(SchoolID, 0) = 0) ORDER BY SortOrder, InvoiceTypeID');
-- text 191 runs on P001
-- The document types of an income entered in the school (/&0/): active income types of the
-- school or of all schools, neither credit notes nor cancellations nor hidden, by their order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (191, 'SELECT InvoiceTypeID, Description FROM MDInvoiseTypes WHERE Active AND NOT coalesce(Isexpence, 0) AND NOT coalesce(IsCreditNote, 0) AND NOT coalesce(IsCancelation, 0) AND NOT coalesce(HideFromCombos, 0) AND (SchoolID = /&0/ OR coalesce(SchoolID, 0) = 0) ORDER BY SortOrder, InvoiceTypeID');
-- text 52 runs on P001
-- text 52 sample parameters: EXPENSE=0|1
-- Cash book: the documents of one school (/&1/) that meet a condition the code writes (/&0/, a
-- fragment: "EXPENSE=0", "EXPENSE=1" or "(NOT ONCREDIT)"), in the order of the list.
INSERT INTO PHRASES (ID, PHRASE) VALUES (52, 'SELECT * FROM O_APOD WHERE /&0/ AND SCHOOL_ID = /&1/ AND NOT DELETED ORDER BY DATE, ID');
-- text 53 runs on P001
-- Cash book: the lines of one document (/&0/: its ID; -9999 gives none).
INSERT INTO PHRASES (ID, PHRASE) VALUES (53, 'SELECT * FROM O_TAMEIO WHERE O_APOD_ID = /&0/ ORDER BY O_TAMEIO_ID');
-- text 55 runs on P001
-- Cash book: the income of one school (/&0/), documents on credit counted.
INSERT INTO PHRASES (ID, PHRASE) VALUES (55, 'SELECT round(SUM(AMMOUNT), 2) AS ESODA FROM O_APOD WHERE SCHOOL_ID = /&0/ AND NOT EXPENSE AND NOT CANCELED AND NOT DELETED');
-- text 56 runs on P001
-- Cash book: the expense of one school (/&0/), documents on credit counted.
INSERT INTO PHRASES (ID, PHRASE) VALUES (56, 'SELECT round(SUM(AMMOUNT), 2) AS EJODA FROM O_APOD WHERE SCHOOL_ID = /&0/ AND EXPENSE AND NOT CANCELED AND NOT DELETED');
-- text 207 runs on P001
-- Cash book: the income of one school (/&0/) without the documents on credit.
INSERT INTO PHRASES (ID, PHRASE) VALUES (207, 'SELECT round(SUM(AMMOUNT), 2) AS ESODA FROM O_APOD WHERE SCHOOL_ID = /&0/ AND NOT EXPENSE AND NOT ONCREDIT AND NOT CANCELED AND NOT DELETED');
-- text 208 runs on P001
-- Cash book: the expense of one school (/&0/) without the documents on credit.
INSERT INTO PHRASES (ID, PHRASE) VALUES (208, 'SELECT round(SUM(AMMOUNT), 2) AS EJODA FROM O_APOD WHERE SCHOOL_ID = /&0/ AND EXPENSE AND NOT ONCREDIT AND NOT CANCELED AND NOT DELETED');
-- text 193 runs on P001
-- The documents of the branch that still wait to be sent to myDATA.
INSERT INTO PHRASES (ID, PHRASE) VALUES (193, 'SELECT ID FROM O_APOD WHERE MDToBeSent AND IFNULL(myDataMarkNumber, '''') = '''' AND NOT DELETED');
-- text 144 runs on P001
-- Reprint of documents: the logged texts whose student number is /&0/, or whose document number is
-- LIKE /&1/ (an escaped pattern, escape character "\"), or whose document is dated /&2/; an empty
-- value leaves its alternative out. The duplicate names of the two tables carry the table's name.
INSERT INTO PHRASES (ID, PHRASE) VALUES (144, 'SELECT O_APOD.AR_APOD AS AR_APOD, O_APOD.DATE AS DATE, O_APOD.AMMOUNT AS AMMOUNT, O_APODPRINTED.AGM AS "O_APODPRINTED.AGM", O_APOD.NAME AS NAME, CASE WHEN O_APOD.CANCELED THEN ''Ακυρωθείσα'' ELSE '''' END AS STATUS, O_APODPRINTED.ID AS "O_APODPRINTED.ID", O_APODPRINTED.Comments AS "O_APODPRINTED.Comments", O_APODPRINTED.MDInvoiceTypesDescription AS MDInvoiceTypesDescription, O_APODPRINTED.APOD_ID AS APOD_ID, O_APODPRINTED.TimeCreated AS TimeCreated, O_APODPRINTED.TimeLastPrinted AS TimeLastPrinted, O_APODPRINTED.User AS USER, O_APODPRINTED.TextCreated AS TextCreated, O_APODPRINTED.TextPrinted AS TextPrinted, O_APODPRINTED.InvoiceCode AS InvoiceCode, O_APOD.ID AS "O_APOD.ID", O_APOD.AGM AS "O_APOD.AGM", O_APOD.Comments AS "O_APOD.Comments", O_APOD.TIME AS TIME, O_APOD.CANCELED AS CANCELED, O_APOD.SCHOOL_ID AS SCHOOL_ID FROM O_APODPRINTED INNER JOIN O_APOD ON O_APODPRINTED.APOD_ID = O_APOD.ID WHERE (/&0/ <> '''' AND O_APODPRINTED.AGM = /&0/) OR (/&1/ <> '''' AND O_APOD.AR_APOD LIKE /&1/ ESCAPE ''\'') OR (/&2/ <> '''' AND date(O_APOD.DATE) = date(/&2/)) ORDER BY O_APOD.DATE, O_APODPRINTED.ID');
-- text 157 runs on YPPOBOOK
-- Registry book history: the printed books of the branch (/&0/) and school (/&1/, 0 for every
-- school), the oldest first; deleted books ("DEL" before the table name) are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (157, 'SELECT ID, TableName FROM REGIST WHERE BranchID = /&0/ AND (/&1/ = 0 OR SchoolID = /&1/) AND TableName NOT LIKE ''DEL%'' ORDER BY ID');

-- text 158 runs on P001
-- text 158 sample parameters:  AND M_ETHSIA.SCHOOL_ID=1|2024-2025
-- Registry book history: the enrolments of the school year (/&1/) offered for a supplementary
-- book, the id first; /&0/ is the school condition that the code writes (" AND
-- M_ETHSIA.SCHOOL_ID=2", or " ").
INSERT INTO PHRASES (ID, PHRASE) VALUES (158, 'SELECT M_ETHSIA.ETHSIA_ID, CAST(M_MASTER.AGM AS INTEGER) AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_ETHSIA.TAJH FROM M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM WHERE NOT M_ETHSIA.DELETED AND NOT M_MASTER.DELETED AND M_ETHSIA.SXOL_ETOS = /&1/ /&0/ ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_ETHSIA.ETHSIA_ID');

-- text 160 runs on YPPOBOOK
-- Registry book history: deletes the supplementary book /&0/; the row stays, marked by "DEL"
-- before its table name, and its archived lines stay.
INSERT INTO PHRASES (ID, PHRASE) VALUES (160, 'UPDATE REGIST SET TableName = ''DEL'' || TableName WHERE ID = /&0/ AND TableName NOT LIKE ''DEL%''');

-- text 161 runs on YPPOBOOK
-- Registry book history: deletes the main book /&0/ with the supplementary books that complete
-- it, as text 160 does.
INSERT INTO PHRASES (ID, PHRASE) VALUES (161, 'UPDATE REGIST SET TableName = ''DEL'' || TableName WHERE (ID = /&0/ OR ParentID = /&0/) AND TableName NOT LIKE ''DEL%''');
-- text 17 runs on P001
-- Debt totals of a student per lesson: description, charged (less the discount), paid and owed of
-- the charges due up to /&0/ of the student /&1/ in the school /&2/; charges settled on credit
-- are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (17, 'SELECT MAUHMA AS DESCR, ROUND(SUM(DebtBalance(XREVSH, DISCOUNT, 0)), 2) AS XREOSH, ROUND(SUM(IFNULL(PISTVSH, 0)), 2) AS PLHRVSE, ROUND(SUM(DebtBalance(XREVSH, DISCOUNT, PISTVSH)), 2) AS XRVSTAEI FROM M_DEBTS WHERE NOT DELETED AND date(HMER_XRE) <= date(/&0/) AND AGM = /&1/ AND SCHOOL_ID = /&2/ AND NOT EXISTS (SELECT 1 FROM O_TAMEIO WHERE O_TAMEIO.M_DEBT_ID = M_DEBTS.M_DEBT_ID AND O_TAMEIO.ONCREDIT AND NOT O_TAMEIO.CANCELED) GROUP BY MAUHMA ORDER BY MAUHMA');
-- text 18 runs on P001
-- Debt totals of a student per charge: as text 17, one row per charge in due date order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (18, 'SELECT MAUHMA || '' - '' || IFNULL(AITIA, '''') AS DESCR, DebtBalance(XREVSH, DISCOUNT, 0) AS XREOSH, IFNULL(PISTVSH, 0) AS PLHRVSE, DebtBalance(XREVSH, DISCOUNT, PISTVSH) AS XRVSTAEI FROM M_DEBTS WHERE NOT DELETED AND date(HMER_XRE) <= date(/&0/) AND AGM = /&1/ AND SCHOOL_ID = /&2/ AND NOT EXISTS (SELECT 1 FROM O_TAMEIO WHERE O_TAMEIO.M_DEBT_ID = M_DEBTS.M_DEBT_ID AND O_TAMEIO.ONCREDIT AND NOT O_TAMEIO.CANCELED) ORDER BY MAUHMA, HMER_XRE, DEBTORDER, M_DEBT_ID');

-- text 54 runs on P001
-- Cancellation of a document: the documents that still pay the charge /&0/ of the student /&1/
-- (their line on it and the document not cancelled), one row each, in the order their numbers
-- are listed on the charge.
INSERT INTO PHRASES (ID, PHRASE) VALUES (54, 'SELECT O_APOD.AR_APOD AS AR_APOD, O_APOD.DATE AS "Date" FROM O_APOD WHERE O_APOD.AGM = /&1/ AND NOT O_APOD.CANCELED AND NOT O_APOD.DELETED AND EXISTS (SELECT 1 FROM O_TAMEIO WHERE O_TAMEIO.O_APOD_ID = O_APOD.ID AND O_TAMEIO.M_DEBT_ID = /&0/ AND NOT O_TAMEIO.CANCELED) ORDER BY O_APOD.DATE, O_APOD.ID');

-- text 77 runs on P001
-- Student register book: the numbered enrolments of a school (/&0/), with "today only" those
-- enrolled on the date /&1/ ('' for every date), in register-number order.
INSERT INTO PHRASES (ID, PHRASE) VALUES (77, 'SELECT M_ETHSIA.ETHSIA_ID, M_ETHSIA.AR_MHT_EF, M_ETHSIA.INSTANCE, M_ETHSIA.AGM AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_ETHSIA.HMEG FROM M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM AND NOT M_MASTER.DELETED WHERE M_ETHSIA.SCHOOL_ID = /&0/ AND NOT M_ETHSIA.DELETED AND IFNULL(M_ETHSIA.AR_MHT_EF, 0) <> 0 AND (/&1/ = '''' OR date(M_ETHSIA.HMEG) = date(/&1/)) ORDER BY M_ETHSIA.AR_MHT_EF, M_ETHSIA.ETHSIA_ID');

-- text 78 runs on P001
-- Student register book: the charges of an enrolment (/&0/) in the order they are printed; DEBT is
-- the amount charged, DISCOUNT its discount percent.
INSERT INTO PHRASES (ID, PHRASE) VALUES (78, 'SELECT AITIA, XREVSH AS DEBT, DISCOUNT, HMER_PLHR, AR_APOD FROM M_DEBTS WHERE ETHSIA_ID = /&0/ AND NOT DELETED ORDER BY HMER_XRE, M_DEBT_ID');

-- text 79 runs on P001
-- Student register book: an enrolment (/&0/) with its student.
INSERT INTO PHRASES (ID, PHRASE) VALUES (79, 'SELECT M_ETHSIA.DMARK, M_ETHSIA.AR_MHT_EF, M_MASTER.EPVNYMO, M_MASTER.PATRVNYMO, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_MASTER.ODOS, M_MASTER.TK, M_MASTER.POLH, M_ETHSIA.HMEG FROM M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM WHERE M_ETHSIA.ETHSIA_ID = /&0/ ORDER BY M_MASTER.DELETED, M_MASTER.ID');

-- text 80 runs on P001
-- Student register book: the enrolments of a school (/&1/) still without a register number, in the
-- order they receive one: those enrolled from the date /&0/ on ('' for every date) and, with
-- "today only", on the date /&2/ ('' for every date).
INSERT INTO PHRASES (ID, PHRASE) VALUES (80, 'SELECT M_ETHSIA.ETHSIA_ID, M_ETHSIA.INSTANCE, M_ETHSIA.AGM AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_ETHSIA.HMEG FROM M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM AND NOT M_MASTER.DELETED WHERE M_ETHSIA.SCHOOL_ID = /&1/ AND NOT M_ETHSIA.DELETED AND IFNULL(M_ETHSIA.AR_MHT_EF, 0) = 0 AND (/&0/ = '''' OR date(M_ETHSIA.HMEG) >= date(/&0/)) AND (/&2/ = '''' OR date(M_ETHSIA.HMEG) = date(/&2/)) ORDER BY M_ETHSIA.HMEG, M_ETHSIA.ETHSIA_ID');

-- text 81 runs on P001
-- Student register book: the stored lines of a school (/&0/).
INSERT INTO PHRASES (ID, PHRASE) VALUES (81, 'SELECT * FROM TAXBOOK WHERE SCHOOL_ID = /&0/ ORDER BY AM');
-- Student dialog: another student with the social-security number /&0/ than the row /&1/ itself;
-- Student is the text that names him.
-- text 172 runs on P001
-- text 172 sample parameters: '12345678901'|1
INSERT INTO PHRASES (ID, PHRASE) VALUES (172, 'SELECT IFNULL(EPVNYMO, '''') || '' '' || IFNULL(ONOMA, '''') || '' (Α.Γ.Μ. '' || CAST(AGM AS INTEGER) || '')'' AS Student FROM M_MASTER WHERE AMKA = /&0/ AND ID <> /&1/ AND NOT IFNULL(DELETED, 0) ORDER BY AGM');

-- text 101 runs on P001
-- The registration lines (codes 100 to 199) of an enrolment (/&0/) in a school year (/&1/), oldest first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (101, 'SELECT * FROM M_IST WHERE ETHSIA_ID = /&0/ AND SXOL_ETOS = /&1/ AND LINE_TYPE BETWEEN 100 AND 199 AND NOT DELETED ORDER BY M_IST_ID');

-- text 148 runs on P001
-- The presence entries between two days (/&0/ and /&1/, both included) that are not deleted,
-- with their student's fields: all students when /&2/ is 1, else only the student number /&3/;
-- accepted entries when /&4/ is 1, the refused ones when it is 0. Newest first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (148, 'SELECT DCardDetect.ID, DCardDetect.PersonAGM AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.THLEFVNA, DCardDetect.InputDate, DCardDetect.InputTime, DCardDetect.Accepted, DCardDetect.PersonAGM, DCardDetect.InputComputerName, DCardDetect.InputComputerUser, DCardDetect.BranchFileName, DCardDetect.OutDate, DCardDetect.OutTime, DCardDetect.InTimeDT, DCardDetect.OutTimeDT, DCardDetect.Comments, DCardDetect.M_ETHSIA_ID, DCardDetect.PresentsGroupID, DCardDetect.GroupSequenseNumber, DCardDetect.M_DEBT_IDConnection FROM DCardDetect LEFT JOIN M_MASTER ON M_MASTER.AGM = DCardDetect.PersonAGM AND NOT M_MASTER.DELETED WHERE NOT ifnull(DCardDetect.DELETED, 0) AND date(DCardDetect.InputDate) BETWEEN date(/&0/) AND date(/&1/) AND (/&2/ = 1 OR DCardDetect.PersonAGM = /&3/) AND (CASE WHEN ifnull(DCardDetect.Accepted, 0) THEN 1 ELSE 0 END) = /&4/ ORDER BY DCardDetect.InputDate DESC, DCardDetect.InputTime DESC, DCardDetect.ID DESC');
-- text 201 runs on P001
-- The credit-note dialog: the student's (/&0/) valid income documents issued since the date /&1/,
-- not on credit, of a positive amount, oldest first; the fields the grid shows and issuing copies.
INSERT INTO PHRASES (ID, PHRASE) VALUES (201, 'SELECT ID, SCRIPT, AR_APOD, DATE, AMMOUNT, Seira, Arithmos, Comments, NAME, Address, AGM, AFM, SCHOOL_ID, TaxAmmount, MDToBeSent, myDataInvoiceTypeID FROM O_APOD WHERE date(DATE) >= date(/&1/) AND NOT coalesce(DELETED, 0) AND AMMOUNT > 0 AND NOT coalesce(CANCELED, 0) AND NOT coalesce(EXPENSE, 0) AND NOT coalesce(ONCREDIT, 0) AND AGM = /&0/ ORDER BY DATE, ID');
-- text 200 runs on P001
-- The credit-note dialog: the cash lines of a document (/&0/) in their order, with their reason
-- and amount (comma decimals) to show.
INSERT INTO PHRASES (ID, PHRASE) VALUES (200, 'SELECT O_TAMEIO_ID, AITIA, replace(printf(''%.2f'', AMMOUNT), ''.'', '','') AS Amount FROM O_TAMEIO WHERE O_APOD_ID = /&0/ AND NOT coalesce(CANCELED, 0) ORDER BY O_TAMEIO_ID');
-- text 199 runs on P001
-- The credit note's document type "11.4" for all schools, added when the branch has none (a
-- branch that has it is left as it is).
INSERT INTO PHRASES (ID, PHRASE) VALUES (199, 'INSERT INTO MDInvoiseTypes (InvoiceCode, Description, DocumentTitle, SchoolID, Active, Isexpence, MustSendToMyData, InvoiceHasCounter, InvoiceCounterUseMine, InvoiceSeries, InvoiceScriptSeries, InvoiceNumber, VatTypeID, Version22, SortOrder, Category, IsCreditNote, IsCancelation, InvoiceTextFileName) SELECT ''11.4'', ''Πιστωτικό Στοιχείο Λιανικής'', ''ΠΙΣΤΩΤΙΚΟ ΣΤΟΙΧΕΙΟ ΛΙΑΝΙΚΗΣ'', 0, 1, 0, 1, 1, 1, ''ΠΣ'', ''ΧΠΣ'', 0, 7, 0, 9, ''Έσοδα'', 1, 0, ''CreditNote.txt'' WHERE NOT EXISTS (SELECT 1 FROM MDInvoiseTypes WHERE InvoiceCode = ''11.4'' AND SchoolID = 0)');
-- text 139 runs on P001
-- Enrolment application: the student's (/&0/ the student number) enrolled lessons in the school
-- (/&1/), not deleted, each with its charges that are not deleted (an enrolment without charges
-- gives one row), by lesson and order. /&2/ is an enrolment key for one enrolment, 0 for all.
INSERT INTO PHRASES (ID, PHRASE) VALUES (139, 'SELECT M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.MHTRVNYMO, M_MASTER.BIRTHDATE, M_MASTER.TOPOSGEN, M_MASTER.ODOS, M_MASTER.TK, M_MASTER.POLH, M_MASTER.THLEFVNA, M_MASTER.EMAIL, M_MASTER.AFM, M_MASTER.DOY, M_MASTER.AMKA, M_MASTER.FYLO, M_MASTER.TaxObligedLastName, M_MASTER.TaxObligedFirstName, M_ETHSIA.AGM, M_ETHSIA.ETHSIA_ID, M_ETHSIA.MAUHMA, M_ETHSIA.TAJH, M_ETHSIA.HMEG, M_ETHSIA.SXOL_ETOS, M_ETHSIA.XARAKTHRAS, M_ETHSIA.SCHOOL_ID, M_DEBTS.M_DEBT_ID, M_DEBTS.AITIA, M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH, M_DEBTS.HMER_XRE, M_DEBTS.DEBTORDER FROM M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM LEFT JOIN M_DEBTS ON M_DEBTS.ETHSIA_ID = M_ETHSIA.ETHSIA_ID AND NOT coalesce(M_DEBTS.DELETED, 0) WHERE M_ETHSIA.AGM = /&0/ AND M_ETHSIA.SCHOOL_ID = /&1/ AND M_ETHSIA.ANEGGR = ''+'' AND NOT coalesce(M_ETHSIA.DELETED, 0) AND (/&2/ = 0 OR M_ETHSIA.ETHSIA_ID = /&2/) ORDER BY M_ETHSIA.MAUHMA, M_ETHSIA.ETHSIA_ID, M_DEBTS.DEBTORDER, M_DEBTS.M_DEBT_ID');

-- text 140 runs on P001
-- Enrolment application, the charges: the open charges (owing more than 0) of the student's
-- (/&0/ the student number) enrolled lessons in the school (/&1/); NETAMOUNT is the charge less
-- its discount, YPOLOIPO what it still owes.
INSERT INTO PHRASES (ID, PHRASE) VALUES (140, 'SELECT M_DEBTS.*, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0) AS NETAMOUNT, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) AS YPOLOIPO FROM M_DEBTS INNER JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = M_DEBTS.ETHSIA_ID WHERE M_DEBTS.AGM = /&0/ AND M_DEBTS.SCHOOL_ID = /&1/ AND NOT coalesce(M_DEBTS.DELETED, 0) AND M_ETHSIA.ANEGGR = ''+'' AND NOT coalesce(M_ETHSIA.DELETED, 0) AND DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) > 0 ORDER BY M_DEBTS.MAUHMA, M_DEBTS.DEBTORDER, M_DEBTS.HMER_XRE, M_DEBTS.M_DEBT_ID');

-- text 177 runs on P001
-- Enrolment application, the charges with those already paid: every charge not deleted of the
-- student's (/&0/ the student number) enrolled lessons in the school (/&1/), columns as text 140.
INSERT INTO PHRASES (ID, PHRASE) VALUES (177, 'SELECT M_DEBTS.*, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0) AS NETAMOUNT, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) AS YPOLOIPO FROM M_DEBTS INNER JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = M_DEBTS.ETHSIA_ID WHERE M_DEBTS.AGM = /&0/ AND M_DEBTS.SCHOOL_ID = /&1/ AND NOT coalesce(M_DEBTS.DELETED, 0) AND M_ETHSIA.ANEGGR = ''+'' AND NOT coalesce(M_ETHSIA.DELETED, 0) ORDER BY M_DEBTS.MAUHMA, M_DEBTS.DEBTORDER, M_DEBTS.HMER_XRE, M_DEBTS.M_DEBT_ID');

-- text 142 runs on P001
-- Payments history: every income document of the student (/&0/ the student number) that is not
-- deleted, with its lines (LINE_AMMOUNT the line's amount), by date; YEAR is the document's year.
INSERT INTO PHRASES (ID, PHRASE) VALUES (142, 'SELECT CAST(strftime(''%Y'', O_APOD.DATE) AS INTEGER) AS YEAR, O_APOD.ID, O_APOD.AMMOUNT, O_APOD.DATE, O_APOD.AR_APOD, O_APOD.ONCREDIT, O_APOD.CANCELED, O_TAMEIO.AMMOUNT AS LINE_AMMOUNT, O_TAMEIO.AITIA, O_TAMEIO.COMMENT, O_TAMEIO.O_APOD_ID FROM O_APOD LEFT JOIN O_TAMEIO ON O_TAMEIO.O_APOD_ID = O_APOD.ID WHERE O_APOD.AGM = /&0/ AND NOT coalesce(O_APOD.EXPENSE, 0) AND NOT coalesce(O_APOD.DELETED, 0) ORDER BY O_APOD.DATE, O_APOD.ID, O_TAMEIO.O_TAMEIO_ID');

-- text 152 runs on P001
-- The student's (/&0/ the student number) enrolled lessons in the school (/&1/), once each:
-- special lessons first, each kind in the order of enrolment.
INSERT INTO PHRASES (ID, PHRASE) VALUES (152, 'SELECT MAUHMA FROM M_ETHSIA WHERE AGM = /&0/ AND SCHOOL_ID = /&1/ AND ANEGGR = ''+'' AND NOT coalesce(DELETED, 0) GROUP BY MAUHMA ORDER BY MIN(XARAKTHRAS), MIN(ETHSIA_ID)');

-- text 153 runs on P001
-- Charges by reason: the student's (/&0/ the student number) charges not deleted in the school
-- (/&1/) summed per order and reason, with the student and the payer ("Ο ίδιος" without a payer).
INSERT INTO PHRASES (ID, PHRASE) VALUES (153, 'SELECT M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.TaxObligedFirstName, M_MASTER.TaxObligedLastName, M_MASTER.AFM, M_MASTER.DOY, M_MASTER.THLEFVNA, trim(coalesce(M_MASTER.ODOS, '''') || '', '' || coalesce(M_MASTER.TK, '''') || '' '' || coalesce(M_MASTER.POLH, '''')) AS ADDRESS, M_DEBTS.DEBTORDER, M_DEBTS.AITIA, ROUND(SUM(DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0)), 2) AS XREVSEIS, ROUND(SUM(coalesce(M_DEBTS.PISTVSH, 0)), 2) AS EISPRAXEIS, ROUND(SUM(coalesce(M_DEBTS.XREVSH, 0)), 2) AS XREVSEISPROEKPT, ROUND(AVG(coalesce(M_DEBTS.DISCOUNT, 0)), 2) AS AverageDiscount, CASE WHEN trim(coalesce(M_MASTER.TaxObligedLastName, '''')) = '''' THEN ''Ο ίδιος'' ELSE trim(M_MASTER.TaxObligedLastName || '' '' || coalesce(M_MASTER.TaxObligedFirstName, '''')) END AS TaxObliged FROM M_DEBTS INNER JOIN M_MASTER ON M_MASTER.AGM = M_DEBTS.AGM WHERE M_DEBTS.AGM = /&0/ AND M_DEBTS.SCHOOL_ID = /&1/ AND NOT coalesce(M_DEBTS.DELETED, 0) GROUP BY M_DEBTS.DEBTORDER, M_DEBTS.AITIA ORDER BY M_DEBTS.DEBTORDER, M_DEBTS.AITIA');

-- text 154 runs on P001
-- Charges and credits: the student's (/&0/ the student number) charges not deleted in the school
-- (/&1/) with the student's details, by lesson, order and date; NETAMOUNT the charge less its
-- discount, YPOLOIPO what it still owes.
INSERT INTO PHRASES (ID, PHRASE) VALUES (154, 'SELECT M_DEBTS.*, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0) AS NETAMOUNT, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) AS YPOLOIPO, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.ODOS, M_MASTER.TK, M_MASTER.POLH, M_MASTER.THLEFVNA, M_MASTER.AFM, M_MASTER.DOY, M_MASTER.TaxObligedLastName, M_MASTER.TaxObligedFirstName FROM M_DEBTS INNER JOIN M_MASTER ON M_MASTER.AGM = M_DEBTS.AGM WHERE M_DEBTS.AGM = /&0/ AND M_DEBTS.SCHOOL_ID = /&1/ AND NOT coalesce(M_DEBTS.DELETED, 0) ORDER BY M_DEBTS.MAUHMA, M_DEBTS.DEBTORDER, M_DEBTS.HMER_XRE, M_DEBTS.M_DEBT_ID');
-- text 182 runs on P001
-- The charges of a student (/&0/: the student number) due from /&1/ to /&2/ that may go into a
-- money-order roll: not deleted, not settled on their face amount, and in no active roll row that
-- is not deleted; with the student's name and tax number, oldest due date first.
INSERT INTO PHRASES (ID, PHRASE) VALUES (182, 'SELECT M_DEBTS.AGM, M_MASTER.AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_DEBTS.MAUHMA, M_DEBTS.AITIA, M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH, M_DEBTS.M_DEBT_ID, M_DEBTS.HMER_XRE, M_MASTER.AFM FROM M_DEBTS INNER JOIN M_MASTER ON M_MASTER.AGM = M_DEBTS.AGM AND NOT IFNULL(M_MASTER.DELETED, 0) WHERE M_DEBTS.AGM = /&0/ AND NOT IFNULL(M_DEBTS.DELETED, 0) AND date(M_DEBTS.HMER_XRE) BETWEEN date(/&1/) AND date(/&2/) AND round(IFNULL(M_DEBTS.XREVSH, 0) - IFNULL(M_DEBTS.PISTVSH, 0), 2) <> 0 AND NOT EXISTS (SELECT 1 FROM MoneyOrders WHERE MoneyOrders.M_DEBT_ID = M_DEBTS.M_DEBT_ID AND MoneyOrders.ACTIVE AND NOT MoneyOrders.DELETED) ORDER BY M_DEBTS.HMER_XRE, M_DEBTS.M_DEBT_ID');

-- text 183 runs on P001
-- The students a money-order run visits: those not deleted that have a charge not settled on its
-- face amount and in no active roll row, by student number.
INSERT INTO PHRASES (ID, PHRASE) VALUES (183, 'SELECT AGM FROM M_MASTER WHERE NOT IFNULL(DELETED, 0) AND EXISTS (SELECT 1 FROM M_DEBTS WHERE M_DEBTS.AGM = M_MASTER.AGM AND NOT IFNULL(M_DEBTS.DELETED, 0) AND round(IFNULL(M_DEBTS.XREVSH, 0) - IFNULL(M_DEBTS.PISTVSH, 0), 2) <> 0 AND NOT EXISTS (SELECT 1 FROM MoneyOrders WHERE MoneyOrders.M_DEBT_ID = M_DEBTS.M_DEBT_ID AND MoneyOrders.ACTIVE AND NOT MoneyOrders.DELETED)) ORDER BY AGM');

-- text 184 runs on P001
-- The roll rows of a money-order run (/&0/: ActionNo).
INSERT INTO PHRASES (ID, PHRASE) VALUES (184, 'SELECT ID FROM MoneyOrders WHERE ActionNo = /&0/');

-- text 185 runs on P001
-- The payer of a student (/&0/: the student number) as a money-order run names it.
INSERT INTO PHRASES (ID, PHRASE) VALUES (185, 'SELECT AFM, TaxObligedLastName, TaxObligedFirstName, EPVNYMO, ONOMA FROM M_MASTER WHERE AGM = /&0/ AND NOT IFNULL(DELETED, 0)');

-- text 186 runs on P001
-- The debtor row of a tax number (/&0/) in a money-order run (/&1/: ActionNo).
INSERT INTO PHRASES (ID, PHRASE) VALUES (186, 'SELECT * FROM MoneyOrderDebtors WHERE AFM = /&0/ AND ActionNo = /&1/');

-- text 187 runs on P001
-- The roll of a money-order run (/&0/: ActionNo) as its file is written: every column, rows not
-- deleted, in the order the run wrote them.
INSERT INTO PHRASES (ID, PHRASE) VALUES (187, 'SELECT * FROM MoneyOrders WHERE ActionNo = /&0/ AND NOT DELETED ORDER BY ID');

-- text 188 runs on P001
-- The debtors of a money-order run (/&0/: ActionNo) as their file is written.
INSERT INTO PHRASES (ID, PHRASE) VALUES (188, 'SELECT AFM, Name, fName, ActionNo FROM MoneyOrderDebtors WHERE ActionNo = /&0/ ORDER BY ID');
-- text 202 runs on P001
-- An accepted collection file: the file as chosen (/&0/, network form), the copy kept in
-- PaymentsImports (/&1/), the operator's name (/&2/) and the time of the import (/&3/).
INSERT INTO PHRASES (ID, PHRASE) VALUES (202, 'INSERT INTO MOPaymentFiles (SourceFile, KeptFile, UserName, ImportTime) VALUES (/&0/, /&1/, /&2/, /&3/)');

-- text 215 runs on P001
-- The tax number of the payer of a charge (/&0/, the charge key): the student's AFM.
INSERT INTO PHRASES (ID, PHRASE) VALUES (215, 'SELECT M_MASTER.AFM AS AFM FROM M_DEBTS INNER JOIN M_MASTER ON M_MASTER.AGM = M_DEBTS.AGM WHERE M_DEBTS.M_DEBT_ID = /&0/');

-- text 145 runs on P001
-- The yearly fee statement's grid: per student, the fees received from /&0/ to /&1/ (ISO dates):
-- income documents in force (credit notes with their negative amount; expense, cancelled and
-- deleted documents left out), with the payer's names (the tax-obliged person's, else the student's).
INSERT INTO PHRASES (ID, PHRASE) VALUES (145, 'SELECT M_MASTER.AGM AS AGM, M_MASTER.AFM AS AFM, CASE WHEN trim(coalesce(M_MASTER.TaxObligedLastName, '''')) = '''' THEN M_MASTER.EPVNYMO ELSE M_MASTER.TaxObligedLastName END AS FY_LastName, CASE WHEN trim(coalesce(M_MASTER.TaxObligedFirstName, '''')) = '''' THEN M_MASTER.ONOMA ELSE M_MASTER.TaxObligedFirstName END AS FY_FirstName, sum(O_APOD.AMMOUNT) AS SumAmmount FROM O_APOD INNER JOIN M_MASTER ON M_MASTER.AGM = O_APOD.AGM WHERE NOT coalesce(O_APOD.DELETED, 0) AND NOT coalesce(O_APOD.CANCELED, 0) AND NOT coalesce(O_APOD.EXPENSE, 0) AND date(O_APOD.DATE) BETWEEN date(/&0/) AND date(/&1/) GROUP BY M_MASTER.AGM, M_MASTER.AFM, FY_LastName, FY_FirstName ORDER BY FY_LastName, FY_FirstName, M_MASTER.AGM');

-- text 146 runs on P001
-- The yearly fee statement's rows: the students of text 145 for /&0/ to /&1/ gathered into one row
-- per payer (tax number and names), with the amount to declare in TOTAL.
INSERT INTO PHRASES (ID, PHRASE) VALUES (146, 'SELECT trim(coalesce(G.AFM, '''')) AS AFM, G.FY_LastName AS FY_LastName, G.FY_FirstName AS FY_FirstName, sum(G.SumAmmount) AS TOTAL FROM (SELECT M_MASTER.AGM AS AGM, M_MASTER.AFM AS AFM, CASE WHEN trim(coalesce(M_MASTER.TaxObligedLastName, '''')) = '''' THEN M_MASTER.EPVNYMO ELSE M_MASTER.TaxObligedLastName END AS FY_LastName, CASE WHEN trim(coalesce(M_MASTER.TaxObligedFirstName, '''')) = '''' THEN M_MASTER.ONOMA ELSE M_MASTER.TaxObligedFirstName END AS FY_FirstName, sum(O_APOD.AMMOUNT) AS SumAmmount FROM O_APOD INNER JOIN M_MASTER ON M_MASTER.AGM = O_APOD.AGM WHERE NOT coalesce(O_APOD.DELETED, 0) AND NOT coalesce(O_APOD.CANCELED, 0) AND NOT coalesce(O_APOD.EXPENSE, 0) AND date(O_APOD.DATE) BETWEEN date(/&0/) AND date(/&1/) GROUP BY M_MASTER.AGM, M_MASTER.AFM, FY_LastName, FY_FirstName) AS G GROUP BY trim(coalesce(G.AFM, '''')), G.FY_LastName, G.FY_FirstName ORDER BY G.FY_LastName, G.FY_FirstName, trim(coalesce(G.AFM, ''''))');
-- text 58 runs on P001
-- text 58 sample parameters: 2012-09-01|2013-08-31| AND (NOT O_APOD.ONCREDIT) 
-- General financial picture: the amount of every document of the period (/&0/ to /&1/, ISO dates)
-- as expense (EJODA) or income (ESODA), with its date; deleted and cancelled documents left out.
-- /&2/ is a fragment: one blank when documents on credit count, else " AND (NOT O_APOD.ONCREDIT) ".
INSERT INTO PHRASES (ID, PHRASE) VALUES (58, 'SELECT CASE WHEN coalesce(O_APOD.EXPENSE, 0) THEN coalesce(O_APOD.AMMOUNT, 0) ELSE 0 END AS EJODA, CASE WHEN coalesce(O_APOD.EXPENSE, 0) THEN 0 ELSE coalesce(O_APOD.AMMOUNT, 0) END AS ESODA, O_APOD.DATE AS DATE FROM O_APOD WHERE NOT coalesce(O_APOD.DELETED, 0) AND NOT coalesce(O_APOD.CANCELED, 0) AND date(O_APOD.DATE) >= date(/&0/) AND date(O_APOD.DATE) <= date(/&1/) /&2/ ORDER BY O_APOD.DATE, O_APOD.ID');

-- text 60 runs on P001
-- text 60 sample parameters: ('+')| AND M_ETHSIA.SCHOOL_ID=1|2024-09-01|2024-12-15
-- Debts list: the charges still owed (balance above zero) that fell due from /&2/ to /&3/ (ISO
-- dates, both included), of enrolments whose mark is in /&0/ (a fragment: "('+','?')", "('')"),
-- restricted by /&1/ (a fragment: " AND M_ETHSIA.SCHOOL_ID=n" or one blank); by student, lesson, date.
INSERT INTO PHRASES (ID, PHRASE) VALUES (60, 'SELECT CAST(M_MASTER.AGM AS INTEGER) AS AGM, M_MASTER.EPVNYMO AS EPVNYMO, M_MASTER.ONOMA AS ONOMA, M_MASTER.PATRVNYMO AS PATRVNYMO, M_MASTER.EPVNYMO || '' '' || M_MASTER.ONOMA || '' ('' || coalesce(M_MASTER.PATRVNYMO, '''') || '')'' AS StudentName, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.SCHOOL_ID AS SCHOOL_ID, M_ETHSIA.KAUHGHTHS AS KAUHGHTHS, M_ETHSIA.ANEGGR AS ANEGGR, M_DEBTS.M_DEBT_ID AS M_DEBT_ID, M_DEBTS.AITIA AS AITIA, M_DEBTS.HMER_XRE AS HMER_XRE, M_DEBTS.XREVSH AS XREVSH, M_DEBTS.DISCOUNT AS DISCOUNT, M_DEBTS.PISTVSH AS PISTVSH, M_DEBTS.HMER_PLHR AS HMER_PLHR, M_DEBTS.DEBTORDER AS DEBTORDER, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0) AS XrevshAfterDiscount, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) AS Ypoloipo FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM INNER JOIN M_DEBTS ON M_DEBTS.ETHSIA_ID = M_ETHSIA.ETHSIA_ID WHERE M_ETHSIA.ANEGGR IN /&0/ /&1/ AND date(M_DEBTS.HMER_XRE) >= date(/&2/) AND date(M_DEBTS.HMER_XRE) <= date(/&3/) AND NOT coalesce(M_DEBTS.DELETED, 0) AND NOT coalesce(M_ETHSIA.DELETED, 0) AND NOT coalesce(M_MASTER.DELETED, 0) AND DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) > 0 ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_MASTER.AGM, M_ETHSIA.MAUHMA, M_DEBTS.HMER_XRE, M_DEBTS.DEBTORDER, M_DEBTS.M_DEBT_ID');

-- text 143 runs on P001
-- text 143 sample parameters: 2013-02-01|2013-02-28| AND (M_ETHSIA.ANEGGR=''+'' OR M_ETHSIA.INDEBT)| AND 1
-- Gross profit per teacher: the regular fee charges due from /&0/ to /&1/ (ISO dates) of the
-- teachers' enrolments, with /&2/ and /&3/ (fragments: the enrolment and charge conditions). The
-- fee and the profit are worked out by the program from the card values of the row (the charge's
-- teacher amount is text, read by the program's number rule), so the two columns come empty.
INSERT INTO PHRASES (ID, PHRASE) VALUES (143, 'SELECT K_MASTER.EPVNYMO || '' '' || K_MASTER.ONOMA AS "Διδάσκων", M_MASTER.EPVNYMO || '' '' || M_MASTER.ONOMA || '' ('' || CAST(M_MASTER.AGM AS INTEGER) || '')'' AS "Σπουδαστής", K_ETHSIA.MAUHMA AS "Μάθημα", M_DEBTS.AITIA AS "Αιτιολογία", DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0) AS "Χρέωση", NULL AS "Αμοιβή καθηγητή", NULL AS "Κέρδος", CASE M_ETHSIA.TROPOS_PLHR_KAUHGHTH WHEN 1 THEN ''Ανα μαθητή'' WHEN 2 THEN ''Ανά ώρα'' WHEN 3 THEN ''Με μισθό'' WHEN 4 THEN ''Χωρίς αμοιβή'' ELSE ''error'' END AS "Μέθοδος αμοιβής", CASE WHEN M_ETHSIA.TROPOS_PLHR_KAUHGHTH IN (2, 3) THEN ''Ασύμβατη μέθοδος αμοιβής'' ELSE '''' END AS "Σχόλιο αμοιβής", K_ETHSIA.ANA_MAUHTH AS "Καρτέλα καθηγητή", M_ETHSIA.TEACH_CRED AS "Καρτέλα μαθητή", M_DEBTS.TEACHER_CREDIT AS "Καρτέλα χρεώσεων", M_ETHSIA.TROPOS_PLHR_KAUHGHTH AS TROPOS_PLHR_KAUHGHTH, M_ETHSIA.CALC_FROM_HERE AS CALC_FROM_HERE FROM K_MASTER INNER JOIN K_ETHSIA ON K_ETHSIA.TEACH_CODE = K_MASTER.TEACH_CODE INNER JOIN M_ETHSIA ON M_ETHSIA.KAUHGHTHS = K_ETHSIA.K_ET_ID LEFT JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM INNER JOIN M_DEBTS ON M_DEBTS.ETHSIA_ID = M_ETHSIA.ETHSIA_ID WHERE NOT coalesce(K_ETHSIA.DELETED, 0) AND NOT coalesce(M_ETHSIA.DELETED, 0) AND NOT coalesce(M_DEBTS.DELETED, 0) AND coalesce(M_DEBTS.ORDIN_FEE, 0) AND date(M_DEBTS.HMER_XRE) >= date(/&0/) AND date(M_DEBTS.HMER_XRE) <= date(/&1/) /&2/ /&3/ ORDER BY K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA, K_MASTER.TEACH_CODE, K_ETHSIA.MAUHMA, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_MASTER.AGM, M_DEBTS.DEBTORDER, M_DEBTS.HMER_XRE, M_DEBTS.M_DEBT_ID');

-- text 150 runs on P001
-- text 150 sample parameters: ('+')| AND M_ETHSIA.SCHOOL_ID=1|2024-09-01|2024-12-15
-- Debts list by teacher: the charges of text 60 with the teacher of the enrolment (TeacherName,
-- "Χωρίς διδάσκοντα" when none), ordered by teacher, student, lesson and date.
INSERT INTO PHRASES (ID, PHRASE) VALUES (150, 'SELECT coalesce(K_MASTER.TEACH_CODE, 0) AS TEACH_CODE, coalesce(K_MASTER.EPVNYMO || '' '' || K_MASTER.ONOMA, ''Χωρίς διδάσκοντα'') AS TeacherName, M_MASTER.EPVNYMO || '' '' || M_MASTER.ONOMA || '' ('' || coalesce(M_MASTER.PATRVNYMO, '''') || '')'' AS StudentName, CAST(M_MASTER.AGM AS INTEGER) AS AGM, M_MASTER.EPVNYMO AS EPVNYMO, M_MASTER.ONOMA AS ONOMA, M_MASTER.PATRVNYMO AS PATRVNYMO, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, M_ETHSIA.MAUHMA AS MAUHMA, M_ETHSIA.SCHOOL_ID AS SCHOOL_ID, M_ETHSIA.KAUHGHTHS AS KAUHGHTHS, M_ETHSIA.ANEGGR AS ANEGGR, M_DEBTS.M_DEBT_ID AS M_DEBT_ID, M_DEBTS.AITIA AS AITIA, M_DEBTS.HMER_XRE AS HMER_XRE, M_DEBTS.XREVSH AS XREVSH, M_DEBTS.DISCOUNT AS DISCOUNT, M_DEBTS.PISTVSH AS PISTVSH, M_DEBTS.HMER_PLHR AS HMER_PLHR, M_DEBTS.DEBTORDER AS DEBTORDER, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, 0) AS XrevshAfterDiscount, DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) AS Ypoloipo FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM INNER JOIN M_DEBTS ON M_DEBTS.ETHSIA_ID = M_ETHSIA.ETHSIA_ID LEFT JOIN K_ETHSIA ON K_ETHSIA.K_ET_ID = M_ETHSIA.KAUHGHTHS LEFT JOIN K_MASTER ON K_MASTER.TEACH_CODE = K_ETHSIA.TEACH_CODE WHERE M_ETHSIA.ANEGGR IN /&0/ /&1/ AND date(M_DEBTS.HMER_XRE) >= date(/&2/) AND date(M_DEBTS.HMER_XRE) <= date(/&3/) AND NOT coalesce(M_DEBTS.DELETED, 0) AND NOT coalesce(M_ETHSIA.DELETED, 0) AND NOT coalesce(M_MASTER.DELETED, 0) AND DebtBalance(M_DEBTS.XREVSH, M_DEBTS.DISCOUNT, M_DEBTS.PISTVSH) > 0 ORDER BY K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA, K_MASTER.TEACH_CODE, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_MASTER.AGM, M_ETHSIA.MAUHMA, M_DEBTS.HMER_XRE, M_DEBTS.DEBTORDER, M_DEBTS.M_DEBT_ID');
-- text 209 runs on P001
-- An accepted write-off file: the file as chosen (/&0/, network form), the copy kept in
-- RefundImports (/&1/), the operator's name (/&2/) and the time of the import (/&3/).
INSERT INTO PHRASES (ID, PHRASE) VALUES (209, 'INSERT INTO MORefundsFiles (SourceFile, KeptFile, UserName, ImportTime) VALUES (/&0/, /&1/, /&2/, /&3/)');
-- text 57 runs on P001
-- text 57 sample parameters:  CHECKED  AND  (NOT O_APOD.EXPENSE) 
-- The list of cash lines by date: /&0/ the condition of entries, kind and school (a fragment the
-- code makes), /&1/ the account pattern (LIKE), /&2/ and /&3/ the period. Deleted and cancelled
-- documents are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (57, 'SELECT O_APOD.NAME || CASE WHEN coalesce(M_MASTER.AFM, '''') <> '''' THEN '' / '' || M_MASTER.AFM ELSE '''' END || CASE WHEN trim(coalesce(M_MASTER.TaxObligedLastName, '''') || '' '' || coalesce(M_MASTER.TaxObligedFirstName, '''')) <> '''' THEN '' / '' || trim(coalesce(M_MASTER.TaxObligedLastName, '''') || '' '' || coalesce(M_MASTER.TaxObligedFirstName, '''')) ELSE '''' END AS StudentInfo, O_APOD.myDataInvoiceUid, O_APOD.myDataMarkNumber, O_APOD.myDataUpdateDate, O_APOD.myDataCancellationMark, O_APOD.myDataCancellationDate, O_APOD.myDataResponce, O_APOD.DateUpdated, O_APOD.myDataInvoiceTypeID, O_APOD.IsPayroll, O_APOD.MDToBeSent, O_APOD.MDCancelationToBeSent, O_APOD.CancelationDate, O_APOD.AutoCreated, O_APOD.CANCELED, O_APOD.SCRIPT, O_APOD.ID AS APOD_ID, O_APOD.AR_APOD, O_APOD.DATE, O_APOD.TIME, O_APOD.NAME, O_APOD.AMMOUNT AS APOD_AMMOUNT, O_TAMEIO.ACCOUNT_NO, O_TAMEIO.AITIA, O_TAMEIO.AMMOUNT, O_TAMEIO.C_AMMOUNT, O_TAMEIO.COMMENT, (SELECT ACCPLAN.ANALYSH FROM ACCPLAN WHERE ACCPLAN.KVDIKOS = O_TAMEIO.ACCOUNT_NO LIMIT 1) AS ANALYSH, O_TAMEIO.ACCOUNT_NO AS KVDIKOS, O_APOD.AGM, M_MASTER.AFM AS STUDENT_AFM, O_APOD.AFM, M_MASTER.DOY, O_TAMEIO.VATRate, O_APOD.Seira, O_APOD.Arithmos, O_APOD.VATAmount AS APOD_VATAmount, O_APOD.NetAmount AS APOD_NetAmount, O_TAMEIO.VATAmount, O_TAMEIO.NetAmount FROM O_APOD INNER JOIN O_TAMEIO ON O_TAMEIO.O_APOD_ID = O_APOD.ID LEFT JOIN M_MASTER ON M_MASTER.AGM = O_APOD.AGM AND O_APOD.AGM <> 0 WHERE /&0/ AND O_TAMEIO.ACCOUNT_NO LIKE /&1/ AND date(O_APOD.DATE) BETWEEN date(/&2/) AND date(/&3/) AND NOT coalesce(O_APOD.DELETED, 0) AND NOT coalesce(O_APOD.CANCELED, 0) ORDER BY date(O_APOD.DATE), O_APOD.AR_APOD, O_APOD.ID, O_TAMEIO.O_TAMEIO_ID');
-- text 122 runs on P001
-- text 122 sample parameters:  CHECKED  AND  (NOT O_APOD.EXPENSE) 
-- The list of cash lines by account: /&0/ the condition (a fragment the code makes), /&1/ the
-- account pattern, /&2/ and /&3/ the period. KVD1 to KVD3 are the three levels of the account code.
-- Deleted and cancelled documents are left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (122, 'SELECT substr(O_TAMEIO.ACCOUNT_NO, 1, 3) AS KVD1, substr(O_TAMEIO.ACCOUNT_NO, 5, 3) AS KVD2, substr(O_TAMEIO.ACCOUNT_NO, 9, 3) AS KVD3, O_APOD.ID AS APOD_ID, O_APOD.AR_APOD, O_APOD.DATE, O_APOD.TIME, O_APOD.NAME, O_APOD.AMMOUNT AS APOD_AMMOUNT, O_TAMEIO.ACCOUNT_NO, O_TAMEIO.AITIA, O_TAMEIO.AMMOUNT, O_TAMEIO.C_AMMOUNT, O_TAMEIO.COMMENT, (SELECT ACCPLAN.ANALYSH FROM ACCPLAN WHERE ACCPLAN.KVDIKOS = O_TAMEIO.ACCOUNT_NO LIMIT 1) AS ANALYSH, O_TAMEIO.ACCOUNT_NO AS KVDIKOS FROM O_APOD INNER JOIN O_TAMEIO ON O_TAMEIO.O_APOD_ID = O_APOD.ID WHERE /&0/ AND O_TAMEIO.ACCOUNT_NO LIKE /&1/ AND date(O_APOD.DATE) BETWEEN date(/&2/) AND date(/&3/) AND NOT coalesce(O_APOD.DELETED, 0) AND NOT coalesce(O_APOD.CANCELED, 0) ORDER BY O_TAMEIO.ACCOUNT_NO, date(O_APOD.DATE), O_APOD.AR_APOD, O_TAMEIO.O_TAMEIO_ID');
-- text 147 runs on P001
-- text 147 sample parameters:  CHECKED  AND  (NOT O_APOD.EXPENSE) 
-- The list of cash lines by school: /&0/ the condition of entries and kind (a fragment the code
-- makes), /&1/ the account pattern, /&2/ and /&3/ the period. Deleted and cancelled documents are
-- left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (147, 'SELECT SCHOOLS.NAME AS SCHOOL_NAME, O_APOD.SCHOOL_ID, O_APOD.CANCELED, O_APOD.SCRIPT, O_APOD.ID AS APOD_ID, O_APOD.AR_APOD, O_APOD.DATE, O_APOD.TIME, O_APOD.NAME, O_APOD.AMMOUNT AS APOD_AMMOUNT, O_TAMEIO.ACCOUNT_NO, O_TAMEIO.AITIA, O_TAMEIO.AMMOUNT, O_TAMEIO.C_AMMOUNT, O_TAMEIO.COMMENT, (SELECT ACCPLAN.ANALYSH FROM ACCPLAN WHERE ACCPLAN.KVDIKOS = O_TAMEIO.ACCOUNT_NO LIMIT 1) AS ANALYSH, O_TAMEIO.ACCOUNT_NO AS KVDIKOS FROM O_APOD INNER JOIN O_TAMEIO ON O_TAMEIO.O_APOD_ID = O_APOD.ID LEFT JOIN SCHOOLS ON SCHOOLS.SCHOOL_ID = O_APOD.SCHOOL_ID WHERE /&0/ AND O_TAMEIO.ACCOUNT_NO LIKE /&1/ AND date(O_APOD.DATE) BETWEEN date(/&2/) AND date(/&3/) AND NOT coalesce(O_APOD.DELETED, 0) AND NOT coalesce(O_APOD.CANCELED, 0) ORDER BY SCHOOLS.NAME, O_APOD.SCHOOL_ID, date(O_APOD.DATE), O_APOD.AR_APOD, O_TAMEIO.O_TAMEIO_ID');
-- text 151 runs on P001
-- text 151 sample parameters:  AND M_DEBTS.SCHOOL_ID =1
-- Receipts per lesson from the charges: /&0/ the school piece (a fragment the code makes, " " for
-- none), /&1/ the account pattern, /&2/ and /&3/ the period of the payment date. Charges with
-- something paid; deleted ones left out.
INSERT INTO PHRASES (ID, PHRASE) VALUES (151, 'SELECT M_DEBTS.*, coalesce(LESSONS.MAUHMA, M_DEBTS.MAUHMA) AS LESSON_MAUHMA, LESSONS.FULLTITLE, LESSONS.XARAKTHRAS, M_MASTER.EPVNYMO, M_MASTER.ONOMA, M_MASTER.PATRVNYMO, M_MASTER.AFM FROM M_DEBTS LEFT JOIN LESSONS ON LESSONS.LESSON_ID = M_DEBTS.LESSON_ID LEFT JOIN M_MASTER ON M_MASTER.AGM = M_DEBTS.AGM WHERE coalesce(M_DEBTS.PISTVSH, 0) <> 0 AND NOT coalesce(M_DEBTS.DELETED, 0) /&0/ AND M_DEBTS.ACCOUNT_NO LIKE /&1/ AND date(M_DEBTS.HMER_PLHR) BETWEEN date(/&2/) AND date(/&3/) ORDER BY coalesce(LESSONS.MAUHMA, M_DEBTS.MAUHMA), date(M_DEBTS.HMER_PLHR), M_MASTER.EPVNYMO, M_DEBTS.M_DEBT_ID');
-- text 210 runs on P001
-- The collections imported from the service's files, per payer's tax number (saved query
-- PaymentsImportsTotal of the debtor balances export).
INSERT INTO PHRASES (ID, PHRASE) VALUES (210, 'SELECT MOPaymentsImports.AFM AS AFM, round(sum(coalesce(MOPaymentsImports.TOTAL_CLL, 0)), 2) AS ImportedTotal FROM MOPaymentsImports WHERE NOT coalesce(MOPaymentsImports.LineError, 0) AND NOT coalesce(MOPaymentsImports.Rejected, 0) GROUP BY MOPaymentsImports.AFM');
-- text 211 runs on P001
-- What the active money orders hold per student (saved query moneyorders_TOTAL).
INSERT INTO PHRASES (ID, PHRASE) VALUES (211, 'SELECT MoneyOrders.AGM AS AGM, round(sum(coalesce(MoneyOrders.FNL_AMOUNT, 0)), 2) AS MoneyOrdersTotal FROM MoneyOrders WHERE coalesce(MoneyOrders.ACTIVE, 0) AND NOT coalesce(MoneyOrders.DELETED, 0) GROUP BY MoneyOrders.AGM');
-- text 212 runs on P001
-- The tax-obliged person of each student (saved query FOROLOGIKOI_YPOXREOI): the payer's name and
-- tax number, the student's own when no payer is written.
INSERT INTO PHRASES (ID, PHRASE) VALUES (212, 'SELECT M_MASTER.AGM AS AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, CASE WHEN trim(coalesce(M_MASTER.TaxObligedLastName, '''')) <> '''' THEN trim(M_MASTER.TaxObligedLastName || '' '' || coalesce(M_MASTER.TaxObligedFirstName, '''')) ELSE trim(coalesce(M_MASTER.EPVNYMO, '''') || '' '' || coalesce(M_MASTER.ONOMA, '''')) END AS PayerName, CASE WHEN trim(coalesce(M_MASTER.TaxObligedAFM, '''')) <> '''' THEN M_MASTER.TaxObligedAFM ELSE M_MASTER.AFM END AS PayerAFM FROM M_MASTER WHERE NOT coalesce(M_MASTER.DELETED, 0)');
-- text 213 runs on P001
-- The debtor balances of a period (saved query CertifiedPayments_M_Master): /&0/ and /&1/ the
-- first and last day (the export pastes the saved query's parameters :p0 and :p1 there): per student with a balance, what was charged and what
-- was paid in the period, the balance, the money orders and the imported collections.
INSERT INTO PHRASES (ID, PHRASE) VALUES (213, 'SELECT P.AGM AS "ΑΜ", P.EPVNYMO AS "Επώνυμο", P.ONOMA AS "Όνομα", P.PayerName AS "Υπόχρεος", P.PayerAFM AS "ΑΦΜ", round(sum(CASE WHEN date(D.HMER_XRE) BETWEEN date(/&0/) AND date(/&1/) THEN coalesce(D.XREVSH, 0) ELSE 0 END), 2) AS "Χρεώσεις", round(sum(CASE WHEN date(D.HMER_PLHR) BETWEEN date(/&0/) AND date(/&1/) THEN coalesce(D.PISTVSH, 0) ELSE 0 END), 2) AS "Εισπράξεις", round(sum(CASE WHEN date(D.HMER_XRE) BETWEEN date(/&0/) AND date(/&1/) THEN coalesce(D.XREVSH, 0) ELSE 0 END) - sum(CASE WHEN date(D.HMER_PLHR) BETWEEN date(/&0/) AND date(/&1/) THEN coalesce(D.PISTVSH, 0) ELSE 0 END), 2) AS "Υπόλοιπο", coalesce((SELECT round(sum(coalesce(MoneyOrders.FNL_AMOUNT, 0)), 2) FROM MoneyOrders WHERE MoneyOrders.AGM = P.AGM AND coalesce(MoneyOrders.ACTIVE, 0) AND NOT coalesce(MoneyOrders.DELETED, 0)), 0) AS "Χρηματικοί κατάλογοι", coalesce((SELECT round(sum(coalesce(MOPaymentsImports.TOTAL_CLL, 0)), 2) FROM MOPaymentsImports WHERE MOPaymentsImports.AFM = P.PayerAFM AND NOT coalesce(MOPaymentsImports.LineError, 0) AND NOT coalesce(MOPaymentsImports.Rejected, 0)), 0) AS "Εισαγόμενες εισπράξεις" FROM (SELECT M_MASTER.AGM, M_MASTER.EPVNYMO, M_MASTER.ONOMA, CASE WHEN trim(coalesce(M_MASTER.TaxObligedLastName, '''')) <> '''' THEN trim(M_MASTER.TaxObligedLastName || '' '' || coalesce(M_MASTER.TaxObligedFirstName, '''')) ELSE trim(coalesce(M_MASTER.EPVNYMO, '''') || '' '' || coalesce(M_MASTER.ONOMA, '''')) END AS PayerName, CASE WHEN trim(coalesce(M_MASTER.TaxObligedAFM, '''')) <> '''' THEN M_MASTER.TaxObligedAFM ELSE M_MASTER.AFM END AS PayerAFM FROM M_MASTER WHERE NOT coalesce(M_MASTER.DELETED, 0)) AS P INNER JOIN M_DEBTS AS D ON D.AGM = P.AGM AND NOT coalesce(D.DELETED, 0) GROUP BY P.AGM, P.EPVNYMO, P.ONOMA, P.PayerName, P.PayerAFM HAVING round(sum(CASE WHEN date(D.HMER_XRE) BETWEEN date(/&0/) AND date(/&1/) THEN coalesce(D.XREVSH, 0) ELSE 0 END) - sum(CASE WHEN date(D.HMER_PLHR) BETWEEN date(/&0/) AND date(/&1/) THEN coalesce(D.PISTVSH, 0) ELSE 0 END), 2) <> 0 ORDER BY P.EPVNYMO, P.ONOMA, P.AGM');
-- text 120 runs on P001
-- A changed account code carried to the rows that refer to the account: new code /&0/, old code
-- /&1/; /&2/ and /&3/ are fragments that the code makes, the table and its account field. The
-- chart of accounts runs it for O_TAMEIO, M_DEBTS and TEMPLATE_DEBTS (ACCOUNT_NO) and COOPERATORS
-- (AccountCode), in the transaction that changes the ACCPLAN row.
-- text 120 sample parameters: ||O_TAMEIO|ACCOUNT_NO
INSERT INTO PHRASES (ID, PHRASE) VALUES (120, 'UPDATE /&2/ SET /&3/ = /&0/ WHERE /&3/ = /&1/');
-- text 22 runs on P001
-- The groups and categories of the school (/&0/) and those of every school, with their live members.
INSERT INTO PHRASES (ID, PHRASE) VALUES (22, 'SELECT GROUPS.GROUP_ID, GROUPS.NAME AS Name, GROUPS.INDEX_NAME, GROUPS.Category AS CATEGORY, (SELECT COUNT(*) FROM M_GROUPLink WHERE M_GROUPLink.GROUP_ID = GROUPS.GROUP_ID AND NOT M_GROUPLink.DELETED) AS SumOfMembers FROM GROUPS WHERE NOT GROUPS.DELETED AND (IFNULL(GROUPS.SCHOOL_ID, 0) = 0 OR GROUPS.SCHOOL_ID = /&0/) ORDER BY GROUPS.Category, GROUPS.INDEX_NAME, GROUPS.NAME, GROUPS.GROUP_ID');

-- text 103 runs on P001
-- text 103 sample parameters: | AND K_MA_ACTIVE 
-- Teaching staff for the ministry: each teacher (not deleted) with the lessons of the school /&0/
-- that the ministry recognises ("+") and that are of the school's own kind ("Ε"), with the title
-- held for each; /&1/ is a fragment: " AND K_MA_ACTIVE " for the active teachers only, else a blank.
INSERT INTO PHRASES (ID, PHRASE) VALUES (103, 'SELECT K_MASTER.*, K_ETHSIA.K_ET_ID, K_ETHSIA.MAUHMA AS MAUHMA, K_ETHSIA.YPPO_REGIST, K_RANKS.RANK AS RANK, LESSONS.FULLTITLE FROM ((K_MASTER INNER JOIN K_ETHSIA ON K_ETHSIA.TEACH_CODE = K_MASTER.TEACH_CODE) INNER JOIN LESSONS ON LESSONS.MAUHMA = K_ETHSIA.MAUHMA) LEFT JOIN K_RANKS ON K_RANKS.ID = K_ETHSIA.TITLOS WHERE NOT K_MASTER.DELETED AND NOT K_ETHSIA.DELETED AND LESSONS.SCHOOL_ID = /&0/ AND LESSONS.ANAGNVRISM = ''+'' AND LESSONS.XARAKTHRAS = ''Ε'' /&1/ ORDER BY K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA, K_MASTER.TEACH_CODE, K_ETHSIA.MAUHMA');

-- text 115 runs on P001
-- text 115 sample parameters:  AND K_MA_ACTIVE 
-- Mailing labels of the teachers (not deleted) in the columns of the students' labels (the
-- teacher's code stands as AGM); /&0/ is a fragment: " AND K_MA_ACTIVE " or a blank.
INSERT INTO PHRASES (ID, PHRASE) VALUES (115, 'SELECT TEACH_CODE AS AGM, EPVNYMO, ONOMA, PATRVNYMO, ODOS, TK, POLH, EPVNYMO_INDEX FROM K_MASTER WHERE NOT DELETED /&0/ ORDER BY EPVNYMO_INDEX, ONOMA, TEACH_CODE');

-- text 119 runs on P001
-- text 119 sample parameters: ||ABSENCES.DATETIME
-- The absences log: the absences not deleted from the day /&0/ to the day /&1/ (both included)
-- with the student, the lesson and the teacher (an absence whose teacher is gone keeps an empty
-- name), and the three values the printed log groups by: the teacher and the student as written
-- with the absence and the day as YYYY/MM/DD. /&2/ is a fragment: the sort list the code chooses.
INSERT INTO PHRASES (ID, PHRASE) VALUES (119, 'SELECT ABSENCES.ID, ABSENCES.AGM, ABSENCES.LESSON_ID, ABSENCES.TEACHER_ID, ABSENCES.DateTime AS DATETIME, ABSENCES.STUDENT, ABSENCES.TEACHER, ABSENCES.COMMENTS AS COMMENTS, ABSENCES.GROUPON, IFNULL(M_MASTER.EPVNYMO, '''') || '' '' || IFNULL(M_MASTER.ONOMA, '''') AS mOnoma, CASE WHEN K_MASTER.TEACH_CODE IS NULL THEN '''' ELSE IFNULL(K_MASTER.EPVNYMO, '''') || '' '' || IFNULL(K_MASTER.ONOMA, '''') END AS kOnoma, LESSONS.MAUHMA AS MAUHMA, IFNULL(ABSENCES.TEACHER, '''') AS GROUP_TEACHER, IFNULL(ABSENCES.STUDENT, '''') AS GROUP_STUDENT, strftime(''%Y/%m/%d'', ABSENCES.DateTime) AS GROUP_DATE FROM ((ABSENCES INNER JOIN M_MASTER ON M_MASTER.AGM = ABSENCES.AGM) INNER JOIN LESSONS ON LESSONS.LESSON_ID = ABSENCES.LESSON_ID) LEFT JOIN K_MASTER ON K_MASTER.TEACH_CODE = ABSENCES.TEACHER_ID WHERE NOT ABSENCES.DELETED AND date(ABSENCES.DateTime) >= date(/&0/) AND date(ABSENCES.DateTime) <= date(/&1/) ORDER BY /&2/, ABSENCES.ID');

-- text 126 runs on P001
-- text 126 sample parameters: | AND K_MA_ACTIVE 
-- Teaching staff, general: each teacher (not deleted) with every lesson of the school /&0/ that
-- the teacher teaches, with the title held for each; /&1/ as in text 103.
INSERT INTO PHRASES (ID, PHRASE) VALUES (126, 'SELECT K_MASTER.*, K_ETHSIA.K_ET_ID, K_ETHSIA.MAUHMA AS MAUHMA, K_ETHSIA.YPPO_REGIST, K_RANKS.RANK AS RANK, LESSONS.FULLTITLE FROM ((K_MASTER INNER JOIN K_ETHSIA ON K_ETHSIA.TEACH_CODE = K_MASTER.TEACH_CODE) INNER JOIN LESSONS ON LESSONS.MAUHMA = K_ETHSIA.MAUHMA) LEFT JOIN K_RANKS ON K_RANKS.ID = K_ETHSIA.TITLOS WHERE NOT K_MASTER.DELETED AND NOT K_ETHSIA.DELETED AND LESSONS.SCHOOL_ID = /&0/ /&1/ ORDER BY K_MASTER.EPVNYMO_INDEX, K_MASTER.ONOMA, K_MASTER.TEACH_CODE, K_ETHSIA.MAUHMA');
-- text 194 runs on P001
-- The automatic issue of receipts: the open charges (owing more than 0) of the student (/&0/ the
-- student number) falling due in the period from /&1/ to /&2/ (both included), by date; the
-- payment dialog's charges.
INSERT INTO PHRASES (ID, PHRASE) VALUES (194, 'SELECT M_DEBTS.*, DebtBalance(XREVSH, DISCOUNT, PISTVSH) AS YPOLOIPO FROM M_DEBTS WHERE AGM = /&0/ AND NOT coalesce(DELETED, 0) AND DebtBalance(XREVSH, DISCOUNT, PISTVSH) > 0 AND date(HMER_XRE) >= date(/&1/) AND date(HMER_XRE) <= date(/&2/) ORDER BY HMER_XRE, MAUHMA, DEBTORDER, M_DEBT_ID');
-- text 195 runs on P001
-- The automatic issue of receipts: what the student (/&0/) owes on the charges falling due in the
-- period from /&1/ to /&2/ (both included), credits taken off; always one row, 0 without charges.
INSERT INTO PHRASES (ID, PHRASE) VALUES (195, 'SELECT coalesce(sum(DebtBalance(XREVSH, DISCOUNT, PISTVSH)), 0) AS AMOUNT FROM M_DEBTS WHERE AGM = /&0/ AND NOT coalesce(DELETED, 0) AND date(HMER_XRE) >= date(/&1/) AND date(HMER_XRE) <= date(/&2/)');
-- text 25 runs on P001
-- The student history window: the registration lines (codes 100 to 199) and deregistration lines
-- (310) of the student (/&0/) in the enrolment (/&1/) for the school year (/&2/), lines marked
-- deleted left out, by date. The lesson (/&3/) is not a condition: lines keep the lesson name of
-- their time, and a renamed lesson keeps its older lines in view.
INSERT INTO PHRASES (ID, PHRASE) VALUES (25, 'SELECT * FROM M_IST WHERE AGM = /&0/ AND ETHSIA_ID = /&1/ AND SXOL_ETOS = /&2/ AND (LINE_TYPE BETWEEN 100 AND 199 OR LINE_TYPE = 310) AND NOT IFNULL(DELETED, 0) ORDER BY HMEG, M_IST_ID');
-- text 26 runs on P001
-- The student history window: the exam lines (codes 200 to 299) of the student (/&0/) in the
-- enrolment (/&1/) for the school year (/&2/), lines marked deleted left out, by exam date. The
-- lesson (/&3/) is not a condition, as in text 25.
INSERT INTO PHRASES (ID, PHRASE) VALUES (26, 'SELECT * FROM M_IST WHERE AGM = /&0/ AND ETHSIA_ID = /&1/ AND SXOL_ETOS = /&2/ AND LINE_TYPE BETWEEN 200 AND 299 AND NOT IFNULL(DELETED, 0) ORDER BY HMEJ, M_IST_ID');
-- text 128 runs on P001
-- Enrolments found by the partners' student search: /&0/ the search key (TextGreekUpper of the
-- typed text); students whose surname key starts with it, by key. The prefix is matched as a
-- range over the surname key's index, so the key is compared as it is, wildcards included.
INSERT INTO PHRASES (ID, PHRASE) VALUES (128, 'SELECT IFNULL(M_MASTER.EPVNYMO, '''') || '' '' || IFNULL(M_MASTER.ONOMA, '''') || '' - '' || IFNULL(M_ETHSIA.MAUHMA, '''') AS VIEWFIELD, M_ETHSIA.ETHSIA_ID AS ETHSIA_ID FROM M_MASTER INNER JOIN M_ETHSIA ON M_ETHSIA.AGM = M_MASTER.AGM WHERE M_MASTER.EPVNYMO_INDEX >= /&0/ AND M_MASTER.EPVNYMO_INDEX < /&0/ || char(1114111) AND NOT M_MASTER.DELETED AND NOT M_ETHSIA.DELETED ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, M_ETHSIA.ETHSIA_ID');
-- text 129 runs on P001
-- The live links of a partner (/&0/ the partner's ID), editable in the partners window's grid:
-- the student and lesson, the link's terms, the enrolment and the kind of relation.
INSERT INTO PHRASES (ID, PHRASE) VALUES (129, 'SELECT CO_MA_link.ID AS ID, (SELECT IFNULL(M_MASTER.EPVNYMO, '''') || '' '' || IFNULL(M_MASTER.ONOMA, '''') || '' - '' || IFNULL(M_ETHSIA.MAUHMA, '''') FROM M_ETHSIA INNER JOIN M_MASTER ON M_MASTER.AGM = M_ETHSIA.AGM WHERE M_ETHSIA.ETHSIA_ID = CO_MA_link.M_ET_ID ORDER BY M_MASTER.DELETED, M_MASTER.ID LIMIT 1) AS VIEWFIELD, CO_MA_link.CommissionRate AS CommissionRate, CO_MA_link.CommissionPerUnit AS CommissionPerUnit, CO_MA_link.M_ET_ID AS ETHSIA_ID, CO_MA_link.Relation AS Relation FROM CO_MA_link WHERE CO_MA_link.COOP_ID = /&0/ AND NOT CO_MA_link.DELETED ORDER BY CO_MA_link.ID');
-- text 130 runs on P001
-- The ledger accounts offered for a partner's account code.
INSERT INTO PHRASES (ID, PHRASE) VALUES (130, 'SELECT KVDIKOS || '' '' || IFNULL(ANALYSH, '''') AS VIEWFIELD, KVDIKOS FROM ACCPLAN ORDER BY KVDIKOS');
-- text 132 runs on P001
-- The live partners for the mailing labels, under the column names of the label report.
INSERT INTO PHRASES (ID, PHRASE) VALUES (132, 'SELECT ID AS AGM, LNAME AS EPVNYMO, FNAME AS ONOMA, FATHERNAME AS PATRVNYMO, ADDRESS AS ODOS, ZIP AS TK, TOWN AS POLH, INDEXNAME AS EPVNYMO_INDEX FROM COOPERATORS WHERE NOT DELETED ORDER BY INDEXNAME, ID');
-- text 133 runs on P001
-- The live links of a partner (/&0/ the partner's ID) for the detailed partners report: the
-- enrolment, the terms, the student's names and the lesson.
INSERT INTO PHRASES (ID, PHRASE) VALUES (133, 'SELECT CO_MA_link.M_ET_ID AS ETHSIA_ID, CO_MA_link.CommissionRate AS CommissionRate, CO_MA_link.CommissionPerUnit AS CommissionPerUnit, (SELECT M_MASTER.EPVNYMO FROM M_MASTER WHERE M_MASTER.AGM = M_ETHSIA.AGM ORDER BY M_MASTER.DELETED, M_MASTER.ID LIMIT 1) AS EPVNYMO, (SELECT M_MASTER.ONOMA FROM M_MASTER WHERE M_MASTER.AGM = M_ETHSIA.AGM ORDER BY M_MASTER.DELETED, M_MASTER.ID LIMIT 1) AS ONOMA, M_ETHSIA.MAUHMA AS MAUHMA FROM CO_MA_link LEFT JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = CO_MA_link.M_ET_ID WHERE CO_MA_link.COOP_ID = /&0/ AND NOT CO_MA_link.DELETED ORDER BY CO_MA_link.ID');
-- text 134 runs on P001
-- A deleted partner's links (/&0/ the partner's ID) are flagged deleted with it.
INSERT INTO PHRASES (ID, PHRASE) VALUES (134, 'UPDATE CO_MA_link SET DELETED = 1 WHERE COOP_ID = /&0/ AND NOT DELETED');
-- text 136 runs on P001
-- Student lists: the listed students of the operator (/&0/ his code), one row each, whose only column is AGM.
INSERT INTO PHRASES (ID, PHRASE) VALUES (136, 'SELECT DISTINCT CAST(LISTLINKS.AGM AS INTEGER) AS AGM FROM LISTLINKS INNER JOIN M_MASTER ON M_MASTER.AGM = LISTLINKS.AGM WHERE LISTLINKS.USER_CODE = /&0/ AND NOT M_MASTER.DELETED');
-- text 137 runs on P001
-- Student lists: the listed enrolments of the operator (/&0/ his code): the enrolment id and its student.
INSERT INTO PHRASES (ID, PHRASE) VALUES (137, 'SELECT M_ETHSIA.ETHSIA_ID AS ETHSIA_ID, CAST(LISTLINKS.AGM AS INTEGER) AS AGM FROM LISTLINKS INNER JOIN M_ETHSIA ON M_ETHSIA.ETHSIA_ID = LISTLINKS.ETHSIA_ID WHERE LISTLINKS.USER_CODE = /&0/ ORDER BY LISTLINKS.AGM, M_ETHSIA.ETHSIA_ID');
-- text 73 runs on P001
-- Certificate of studies: the live history lines of the enrolment (/&0/) in the order of the
-- certificate: by school year, then by the date of the line (registration, exam or end date) and
-- its code.
INSERT INTO PHRASES (ID, PHRASE) VALUES (73, 'SELECT SXOL_ETOS, LINE_TYPE, M_IST_ID, WRITEN_FROM, HMEG, HMEJ, DMARK, TAJH, TEACH_NAME, PARATHRHS, ARIU_MAUHT, ARIU_MAUHT_B FROM M_IST WHERE ETHSIA_ID = /&0/ AND NOT DELETED ORDER BY IFNULL(SXOL_ETOS, ''''), date(CASE WHEN LINE_TYPE BETWEEN 200 AND 299 THEN HMEJ WHEN LINE_TYPE BETWEEN 300 AND 399 THEN DMARK ELSE HMEG END), LINE_TYPE, M_IST_ID');
-- text 74 runs on P001
-- Certificate of studies: the live general lessons of the student (/&0/) by exam date.
INSERT INTO PHRASES (ID, PHRASE) VALUES (74, 'SELECT ETHSIA_ID, HMEJ, MAUHMA, PARATHRHS FROM M_ETHSIA WHERE AGM = /&0/ AND NOT DELETED AND XARAKTHRAS = ''Υ'' ORDER BY date(HMEJ), MAUHMA, ETHSIA_ID');
