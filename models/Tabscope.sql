-- Tabscope.MDB: the statements run in the database viewer, kept in the viewer's program folder.
-- One row per statement ever run (also a refused, cancelled or failed one); the viewer only adds
-- rows, so the row with ID n is the n-th statement, which its chooser finds by position. The
-- statements name people and places, so the file is encrypted like every database.

CREATE TABLE Queries (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE YESNO DEFAULT 0, Q LONGTEXT, ER LONGTEXT, DB TEXT(255), RSource LONGTEXT);
