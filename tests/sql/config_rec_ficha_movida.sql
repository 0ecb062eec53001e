-- Three revenue codes with one record each, for a record that another user
-- moves to another code between two saves (after frame.sql, pcasp_zorv.sql
-- and cliente.sql). The test's list holds 1113050100, 1722010100 and
-- 1999999999: the automatic pass maps the first two codes.
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1113.05.01', 'ISS', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1722.01.01', 'ICMS', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1999.99.99', 'OUTRAS', '1999999999');

INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (3, 1, '1113.05.01', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (6, 1, '1722.01.01', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (7, 1, '1999.99.99', 'N');
