-- Rows for the budget and revenue layouts, fiscal year 2017, entities 1
-- (unit 020100) and 2 (unit 010100) of cliente.sql; loaded after
-- orcamento.sql. Each row is there for a case the writers must get right.

-- Projects and activities: a name with a line break and longer than 240
-- characters, a kind "0", a project found only in an extra fiche.
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1.001', 'CONSTRUÇÃO DE ESCOLAS', '1');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.001',
    'MANUTENÇÃO DO ENSINO FUNDAMENTAL' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'TRANSPORTE ESCOLAR, MERENDA, MATERIAL DIDÁTICO, FORMAÇÃO CONTINUADA DE PROFESSORES, REFORMA E CONSERVAÇÃO DE PRÉDIOS ESCOLARES, AQUISIÇÃO DE EQUIPAMENTOS E MOBILIÁRIO, MANUTENÇÃO DA FROTA DE ÔNIBUS ESCOLARES E APOIO ÀS ATIVIDADES DOS CONSELHOS MUNICIPAIS DE EDUCAÇÃO',
    '2');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2.002', 'GESTÃO ADMINISTRATIVA', '0');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1.002', 'PAVIMENTAÇÃO DE VIAS', '1');

-- Programmes: an objective longer than 255 characters with a line feed, one
-- without objective, one found only in an extra fiche.
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0001', 'EDUCAÇÃO BÁSICA',
    'Garantir o acesso e a permanência dos alunos no ensino fundamental.');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0002', 'ENSINO FUNDAMENTAL',
    'Oferecer ensino fundamental de qualidade a todas as crianças do município, com transporte, alimentação e material escolar;' || ASCII_CHAR(10) ||
    'reduzir a evasão e a distorção idade-série, valorizar os profissionais da educação e manter a rede física em boas condições de uso, conforme as metas do plano municipal de educação.');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0003', 'GESTÃO PÚBLICA', NULL);
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0004', 'INFRAESTRUTURA URBANA', 'Pavimentar as vias.');

-- Budget lines: the same actions as the fiches, a zero appropriation, and
-- one line of entity 2.
INSERT INTO DESORC VALUES (1, '02', '01', '00', '1.001', '0001', '4', '4', '90', '51', '01.100.0000', '12', '361', 500000.00);
INSERT INTO DESORC VALUES (1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '39', '01.100.0000', '12', '361', 120000.50);
INSERT INTO DESORC VALUES (1, '02', '02', '00', '2.002', '0003', '3', '1', '90', '11', '01.000.0000', '04', '122', 0.00);
INSERT INTO DESORC VALUES (2, '01', '01', '00', '2.002', '0003', '3', '1', '90', '11', '01.000.0000', '01', '031', 80000.00);

-- Fiches: 1 and 2 share a classification (summed), 4 and 5 lack a source of
-- funds, 6 is extra, 7 to 11 are credits opened in the year (no
-- appropriation), 13 belongs to entity 2.
INSERT INTO DESDIS VALUES (1, 1, '02', '01', '00', '1.001', '0001', '4', '4', '90', '51', '01.100.0000', '12', '361', 300000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (2, 1, '02', '01', '00', '1.001', '0001', '4', '4', '90', '51', '01.100.0000', '12', '361', 200000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (3, 1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '39', '01.100.0000', '12', '361', 120000.50, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (4, 1, '02', '02', '00', '2.002', '0003', '3', '1', '90', '11', '', '04', '122', 45000.25, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (5, 1, '02', '02', '00', '2.002', '0003', '3', '1', '90', '13', '   ', '04', '122', 9000.00, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (6, 1, '02', '01', '00', '1.002', '0004', '4', '4', '90', '51', '01.500.0000', '15', '451', 70000.00, 'S', 'OR', NULL);
INSERT INTO DESDIS VALUES (7, 1, '02', '01', '00', '1.001', '0001', '4', '4', '90', '52', '01.100.0000', '12', '361', 0, 'N', 'ES', 'N');
INSERT INTO DESDIS VALUES (8, 1, '02', '01', '00', '1.001', '0001', '4', '4', '90', '52', '01.100.0000', '12', '361', 0, 'N', 'ES', 'S');
INSERT INTO DESDIS VALUES (9, 1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '30', '01.100.0000', '12', '361', 0, 'N', 'EX', NULL);
INSERT INTO DESDIS VALUES (10, 1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '30', '01.100.0000', '12', '361', 0, 'N', 'EX', 'S');
INSERT INTO DESDIS VALUES (11, 1, '02', '01', '00', '2.001', '0002', '3', '3', '90', '36', '01.100.0000', '12', '361', 0, 'N', 'OR', NULL);
INSERT INTO DESDIS VALUES (13, 2, '01', '01', '00', '2.002', '0003', '3', '1', '90', '11', '01.000.0000', '01', '031', 80000.00, 'N', 'OR', NULL);

-- Decrees: two in March, one in April, one in January, one in March of the
-- year before.
INSERT INTO CADDECRETO VALUES ('10', '2017-03-10');
INSERT INTO CADDECRETO VALUES ('11', '2017-03-20');
INSERT INTO CADDECRETO VALUES ('12', '2017-04-05');
INSERT INTO CADDECRETO VALUES ('09', '2017-01-15');
INSERT INTO CADDECRETO VALUES ('13', '2016-03-10');

-- Appropriation changes.
INSERT INTO DESALD VALUES (1, '10', 5, 1000.00, '2017-03-10');     -- no event: 000000
INSERT INTO DESALD VALUES (3, '10', 2, 2500.00, '2017-03-10');     -- 200032
INSERT INTO DESALD VALUES (3, '10', 1, -4000.00, '2017-03-10');    -- 200035, summed
INSERT INTO DESALD VALUES (3, '10', 1, 1500.00, '2017-03-11');     --   to -2500.00
INSERT INTO DESALD VALUES (8, '11', 3, 30000.00, '2017-03-20');    -- special reopened: 200044
INSERT INTO DESALD VALUES (7, '11', 3, 8000.00, '2017-03-20');     -- 200037
INSERT INTO DESALD VALUES (7, '10', 1, 2000.00, '2017-03-10');     -- 200038
INSERT INTO DESALD VALUES (7, '10', 4, 3000.00, '2017-03-10');     -- 200039
INSERT INTO DESALD VALUES (7, '10', 2, 4000.00, '2017-03-10');     -- 200040
INSERT INTO DESALD VALUES (9, '11', 1, 5000.00, '2017-03-20');     -- extraordinary: 200030
INSERT INTO DESALD VALUES (10, '11', 2, 6000.00, '2017-03-20');    -- extraordinary reopened: 200025
INSERT INTO DESALD VALUES (11, '10', 2, 400.00, '2017-03-10');     -- no appropriation, ordinary: 200032
INSERT INTO DESALD VALUES (4, '11', 3, 700.00, '2017-03-20');      -- 200033, no source of funds
INSERT INTO DESALD VALUES (5, '11', 4, 300.00, '2017-03-20');      -- 200036, no source of funds
INSERT INTO DESALD VALUES (3, '11', 2, 50.00, NULL);               -- no posting date: no decree text
INSERT INTO DESALD VALUES (1, '12', 2, 999.00, '2017-03-25');      -- decree of April
INSERT INTO DESALD VALUES (1, '13', 2, 111.00, '2017-03-10');      -- decree of 2016
INSERT INTO DESALD VALUES (6, '10', 2, 222.00, '2017-03-10');      -- extra fiche
INSERT INTO DESALD VALUES (13, '10', 2, 100.00, '2017-03-10');     -- entity 2
INSERT INTO DESALD VALUES (1, '09', 2, 1234.56, '2017-01-15');     -- January

-- Revenue codes: three mapped, two deduction codes beginning with 95 (one of
-- them unmapped), two codes without court code (posted in April only).
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1112.02.00.00', 'IPTU', '1112020000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1113.05.01.00', 'ISS', '1113050100');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1721.01.02.00', 'FPM', '1721010200');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('9517.21.01.02', 'DEDUÇÃO FPM - FUNDEB', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('9590.00.00.00', 'OUTRAS DEDUÇÕES', '9590000000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1722.01.01.00', 'ICMS', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1919.99.00.00', 'OUTRAS RECEITAS', '  ');

INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (101, 1, '1112.02.00.00', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (102, 1, '1113.05.01.00', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (103, 1, '1721.01.02.00', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (104, 2, '1113.05.01.00', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (105, 1, '1112.02.00.00', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (106, 2, '1722.01.01.00', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (108, 1, '9590.00.00.00', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (109, 1, '9517.21.01.02', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (110, 1, '1919.99.00.00', 'N');

-- Revenue estimate: two lines of one code (summed), an empty amount, a
-- deduction code with a deduction of its own, entity 2.
INSERT INTO RECORC VALUES (201, 1, '1112.02.00.00', 150000.00);
INSERT INTO RECORC VALUES (202, 1, '1112.02.00.00', 50000.00);
INSERT INTO RECORC VALUES (203, 1, '1113.05.01.00', 80000.00);
INSERT INTO RECORC VALUES (204, 1, '1721.01.02.00', 1000000.00);
INSERT INTO RECORC VALUES (205, 1, '9590.00.00.00', 5000.00);
INSERT INTO RECORC VALUES (206, 2, '1113.05.01.00', 30000.00);
INSERT INTO RECORC VALUES (207, 1, '1721.01.02.00', NULL);

INSERT INTO RECORC_DEDUCOES VALUES (204, '9517.21.01.02', 200000.00);
INSERT INTO RECORC_DEDUCOES VALUES (204, '9517.21.01.02', 50000.00);
INSERT INTO RECORC_DEDUCOES VALUES (205, '9517.21.01.02', 1000.00);
INSERT INTO RECORC_DEDUCOES VALUES (206, '9517.21.01.02', 3000.00);

-- Revenue postings.
INSERT INTO RECEIT VALUES (101, NULL, 1000.00, '2017-03-05');
INSERT INTO RECEIT VALUES (101, NULL, 500.50, '2017-03-15');
INSERT INTO RECEIT VALUES (101, NULL, -200.00, '2017-03-20');    -- a reversal: a line of type 2
INSERT INTO RECEIT VALUES (102, NULL, 3000.00, '2017-03-07');
INSERT INTO RECEIT VALUES (103, NULL, 90000.00, '2017-03-10');
INSERT INTO RECEIT VALUES (109, 103, 18000.00, '2017-03-10');    -- deduction from the FPM
INSERT INTO RECEIT VALUES (109, 103, -500.00, '2017-03-25');     -- its reversal
INSERT INTO RECEIT VALUES (108, NULL, 777.00, '2017-03-10');     -- code beginning with 95
INSERT INTO RECEIT VALUES (109, 108, 55.00, '2017-03-10');       -- deduction from a 95 code
INSERT INTO RECEIT VALUES (104, NULL, 400.00, '2017-03-10');     -- entity 2
INSERT INTO RECEIT VALUES (105, NULL, 999.00, '2017-03-10');     -- extra fiche
INSERT INTO RECEIT VALUES (101, NULL, 123.00, '2016-03-10');     -- year before
INSERT INTO RECEIT VALUES (101, NULL, 321.00, '2017-02-10');     -- February
INSERT INTO RECEIT VALUES (101, NULL, 2500.00, '2017-01-10');
INSERT INTO RECEIT VALUES (102, NULL, 1800.00, '2017-01-20');
INSERT INTO RECEIT VALUES (106, NULL, 100.00, '2017-04-10');     -- April: unmapped code of entity 2
INSERT INTO RECEIT VALUES (110, NULL, 10.00, '2017-04-11');      -- April: court code of blanks
INSERT INTO RECEIT VALUES (101, NULL, 700.00, '2017-04-12');
