-- Demo content of the budget layouts and the collected revenue (fiscal year
-- 2017, entities 1 and 2): the budget with its actions and programmes, the
-- fiches, appropriation changes by decree in January and March, the revenue
-- estimate with a deduction and revenue postings in January and March, so
-- that a January run writes every file of the group and a March run writes
-- "MOVDOTMENSAL.REM" and "RECEITALANCADA.REM". Needs the tables of
-- tests/sql/orcamento.sql; the postings use the revenue fiches 1 and 2
-- (codes mapped to the court's) and 5 (a deduction code of the 95 group) of
-- zorv_demo.sql, never the fiches of unmapped codes, which would empty the
-- revenue files.

INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1.001', 'CONSTRUÇÃO DA CRECHE MUNICIPAL DO BAIRRO SÃO JOSÉ', '1');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.001', 'MANUTENÇÃO DO ENSINO FUNDAMENTAL', '2');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.002', 'MANUTENÇÃO DA SECRETARIA DE ADMINISTRAÇÃO E FINANÇAS', '2');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.010', 'MANUTENÇÃO DAS ATIVIDADES DA CÂMARA MUNICIPAL', '2');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('0.001', 'RESERVA DE CONTINGÊNCIA', '0');

INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0001', 'PROCESSO LEGISLATIVO',
    'Exercer as funções legislativa e fiscalizadora do Poder Legislativo municipal.');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0002', 'GESTÃO ADMINISTRATIVA',
    'Manter os serviços administrativos e financeiros da Prefeitura.');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0003', 'EDUCAÇÃO INFANTIL',
    'Ampliar a oferta de vagas em creches e pré-escolas.');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0004', 'ENSINO FUNDAMENTAL',
    'Garantir o acesso e a permanência dos alunos no ensino fundamental,' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'com transporte, alimentação e material escolar.');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('9999', 'RESERVA DE CONTINGÊNCIA', NULL);

-- Budget lines.
INSERT INTO DESORC VALUES (1, '02', '04', '00', '1.001', '0003', '4', '4', '90', '51', '01.101.0000', '12', '365', 850000.00);
INSERT INTO DESORC VALUES (1, '02', '04', '00', '2.001', '0004', '3', '3', '90', '39', '01.101.0000', '12', '361', 1200000.00);
INSERT INTO DESORC VALUES (1, '02', '02', '00', '2.002', '0002', '3', '1', '90', '11', '01.000.0000', '04', '122', 2300000.00);
INSERT INTO DESORC VALUES (1, '02', '02', '00', '0.001', '9999', '9', '9', '99', '99', '01.000.0000', '99', '999', 150000.00);
INSERT INTO DESORC VALUES (2, '01', '01', '00', '2.010', '0001', '3', '1', '90', '11', '01.000.0000', '01', '031', 1800000.00);
INSERT INTO DESORC VALUES (2, '01', '01', '00', '2.010', '0001', '3', '3', '90', '39', '01.000.0000', '01', '031', 400000.00);

-- Fiches: the budget lines, and a special credit opened by decree in March.
INSERT INTO DESDIS VALUES (1, 1, '02', '04', '00', '1.001', '0003', '4', '4', '90', '51', '01.101.0000', '12', '365', 850000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (2, 1, '02', '04', '00', '2.001', '0004', '3', '3', '90', '39', '01.101.0000', '12', '361', 1200000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (3, 1, '02', '02', '00', '2.002', '0002', '3', '1', '90', '11', '01.000.0000', '04', '122', 2300000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (4, 1, '02', '02', '00', '0.001', '9999', '9', '9', '99', '99', '01.000.0000', '99', '999', 150000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (5, 1, '02', '04', '00', '2.001', '0004', '3', '3', '90', '30', '01.101.0000', '12', '361', 0, 'N', 'ES', 'N');
INSERT INTO DESDIS VALUES (6, 2, '01', '01', '00', '2.010', '0001', '3', '1', '90', '11', '01.000.0000', '01', '031', 1800000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (7, 2, '01', '01', '00', '2.010', '0001', '3', '3', '90', '39', '01.000.0000', '01', '031', 400000.00, 'N', 'OR', NULL);

INSERT INTO CADDECRETO VALUES ('005', '2017-01-20');
INSERT INTO CADDECRETO VALUES ('012', '2017-03-10');
INSERT INTO CADDECRETO VALUES ('015', '2017-03-28');

-- January: a supplement by annulment of the contingency reserve.
INSERT INTO DESALD VALUES (2, '005', 1, 50000.00, '2017-01-20');
INSERT INTO DESALD VALUES (4, '005', 1, -50000.00, '2017-01-20');
-- March: a supplement by excess of revenue, a special credit by financial
-- surplus and a supplement of the council's fiche.
INSERT INTO DESALD VALUES (3, '012', 2, 120000.00, '2017-03-10');
INSERT INTO DESALD VALUES (5, '015', 3, 35000.00, '2017-03-28');
INSERT INTO DESALD VALUES (7, '015', 1, 20000.00, '2017-03-28');
INSERT INTO DESALD VALUES (6, '015', 1, -20000.00, '2017-03-28');

-- Revenue estimate of the Prefeitura, with the deduction for the FUNDEB.
INSERT INTO RECORC VALUES (1, 1, '1112020000', 1800000.00);
INSERT INTO RECORC VALUES (2, 1, '1113050100', 2400000.00);
INSERT INTO RECORC_DEDUCOES VALUES (2, '9511120200', 480000.00);

-- Collected revenue: January and March, with a reversal and a deduction.
INSERT INTO RECEIT VALUES (1, NULL, 152340.18, '2017-01-10');
INSERT INTO RECEIT VALUES (2, NULL, 198760.40, '2017-01-15');
INSERT INTO RECEIT VALUES (5, 2, 39752.08, '2017-01-15');
INSERT INTO RECEIT VALUES (1, NULL, 87410.25, '2017-03-10');
INSERT INTO RECEIT VALUES (1, NULL, -1250.00, '2017-03-14');
INSERT INTO RECEIT VALUES (2, NULL, 176432.90, '2017-03-15');
INSERT INTO RECEIT VALUES (5, 2, 35286.58, '2017-03-15');
