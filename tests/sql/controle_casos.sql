-- Rows whose code and text columns hold control characters (line feed, NUL,
-- TAB), fiscal year 2017, entity 1 of cliente.sql; loaded after orcamento.sql
-- and contabil.sql. Every record written from them must keep its line.

INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.001',
    'MANUTENÇÃO' || ASCII_CHAR(9) || 'DO ENSINO' || ASCII_CHAR(0) || ASCII_CHAR(10) || 'FUNDAMENTAL', '2');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0002',
    'ENSINO' || ASCII_CHAR(0) || 'FUNDAMENTAL' || ASCII_CHAR(9),
    'Oferecer ensino' || ASCII_CHAR(10) || 'de qualidade' || ASCII_CHAR(0));

-- FONCODIGO "011" LF "00000", with a NUL and a TAB too in the fiche.
INSERT INTO DESORC VALUES (1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '39',
    '011' || ASCII_CHAR(10) || '00000', '12', '361', 1000.00);
INSERT INTO DESDIS VALUES (1, 1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '39',
    '011' || ASCII_CHAR(10) || '00' || ASCII_CHAR(0) || '0' || ASCII_CHAR(9) || '00', '12', '361', 1000.00,
    'N', 'OR', NULL);

-- Journal rows of January whose court account holds NUL and TAB (monthly
-- movement) or a line feed (opening balance).
INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DATAE, DEBIT, CREDI) VALUES (901, 1, '020101',
    '1111' || ASCII_CHAR(0) || '01' || ASCII_CHAR(9) || '1', 2, '2017-01-15', 10, 0);
INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DATAE, DEBIT, CREDI) VALUES (902, 1, '020101',
    '2111' || ASCII_CHAR(10) || '0001', 0, '2017-01-02', 0, 25);
