-- A few accounts of the chart for a new branch: income under "000.1", expenses in the other
-- groups. Schools extend the chart in the accounts window.
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('000.100.001', 'Δίδακτρα');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('000.100.002', 'Εγγραφές');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('000.110.001', 'Συναυλίες - εκδηλώσεις');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('600.000.001', 'Αμοιβές διδασκόντων');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('620.000.001', 'Ενοίκια');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('620.000.002', 'Ηλεκτρικό ρεύμα');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('640.000.001', 'Γραφική ύλη');
INSERT INTO ACCPLAN (KVDIKOS, ANALYSH) VALUES ('640.000.002', 'Συντήρηση οργάνων');
