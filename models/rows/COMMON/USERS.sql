-- The built-in operator without a code: the operator of every start that asks for no code (a
-- start from a report view, or a data folder whose AskCode setting is off). Its USER_CODE is the
-- default of the installation setting that names it (Operators/NoCodeUser): a mark, not a code.
-- Typed codes are looked up by their keyed hash, which never equals the mark, so no code typed at
-- a login reaches this operator. It is a built-in operator: the operators window never lists it
-- and makes it an administrator. The data-folder command adds the first
-- real operator, with the keyed hash of the access code it is given.

INSERT INTO USERS (USER_ID, USER_CODE, USER_NAME, USER_ROLE, USER_ISADMIN, HIDE_RECORD, LAST_BRANCH_ID, LAST_SCHOOL_ID) VALUES (1, '*NOCODE*', 'Χωρίς κωδικό', 2, 0, 1, 1, 1);
