-- The classes of the public school, in rank order; a student's PubSchoolClassID holds a ClassRank,
-- and the new school year moves every student up one rank below the highest.
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (1, 'Α'' Δημοτικού');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (2, 'Β'' Δημοτικού');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (3, 'Γ'' Δημοτικού');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (4, 'Δ'' Δημοτικού');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (5, 'Ε'' Δημοτικού');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (6, 'ΣΤ'' Δημοτικού');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (7, 'Α'' Γυμνασίου');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (8, 'Β'' Γυμνασίου');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (9, 'Γ'' Γυμνασίου');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (10, 'Α'' Λυκείου');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (11, 'Β'' Λυκείου');
INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (12, 'Γ'' Λυκείου');
