-- Tables of the accounting database that the budget layouts and the two
-- revenue layouts read, beside TABEMPRESA, RECTAB and RECDIS of frame.sql:
-- budget lines and expenditure fiches, projects and activities, programmes,
-- appropriation changes by decree, the revenue estimate with its deductions
-- and the revenue postings. Loaded after frame.sql.

CREATE TABLE TABPROJATIV (
    PROJATIV VARCHAR(7) NOT NULL PRIMARY KEY,
    NOME VARCHAR(400),
    TIPO CHAR(1)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA VARCHAR(4) NOT NULL PRIMARY KEY,
    NOME VARCHAR(200),
    OBJETIVO BLOB SUB_TYPE TEXT
);

-- Budget lines of the expenditure budget.
CREATE TABLE DESORC (
    EMPRESA INTEGER NOT NULL,
    PODER CHAR(2),
    ORGAO CHAR(2),
    UNIDADE CHAR(2),
    PROJATIV VARCHAR(7),
    PROGRAMA VARCHAR(4),
    CATEGORIA CHAR(1),
    GRUPO CHAR(1),
    MODALIDADE CHAR(2),
    ELEMENTO CHAR(2),
    FONCODIGO VARCHAR(13),
    FUNCAO CHAR(2),
    SUBFUNCAO CHAR(3),
    DOTAC NUMERIC(15,2)
);

-- Expenditure fiches: CREDITO 'OR' ordinary, 'EX' extraordinary, 'ES'
-- special; REABERTURA 'S' for a reopened credit.
CREATE TABLE DESDIS (
    FICHA INTEGER NOT NULL PRIMARY KEY,
    EMPRESA INTEGER NOT NULL,
    PODER CHAR(2),
    ORGAO CHAR(2),
    UNIDADE CHAR(2),
    PROJATIV VARCHAR(7),
    PROGRAMA VARCHAR(4),
    CATEGORIA CHAR(1),
    GRUPO CHAR(1),
    MODALIDADE CHAR(2),
    ELEMENTO CHAR(2),
    FONCODIGO VARCHAR(13),
    FUNCAO CHAR(2),
    SUBFUNCAO CHAR(3),
    DOTAC NUMERIC(15,2),
    EXTRA CHAR(1),
    CREDITO CHAR(2),
    REABERTURA CHAR(1)
);

CREATE TABLE CADDECRETO (
    DECRETO VARCHAR(10) NOT NULL PRIMARY KEY,
    DTLAN DATE
);

-- Appropriation changes: IE 1 annulment, 2 excess of revenue, 3 financial
-- surplus, 4 credit operation.
CREATE TABLE DESALD (
    FICHA INTEGER NOT NULL,
    DECRETO VARCHAR(10),
    IE SMALLINT,
    VALOR NUMERIC(15,2),
    DTLAN DATE
);

CREATE TABLE RECORC (
    FICHA INTEGER NOT NULL PRIMARY KEY,
    EMPRESA INTEGER NOT NULL,
    CODRE VARCHAR(13),
    TOTOR NUMERIC(15,2)
);

CREATE TABLE RECORC_DEDUCOES (
    FICHA INTEGER NOT NULL,
    CODRE_REF VARCHAR(13),
    VALOR NUMERIC(15,2)
);

-- Revenue postings; FICHADEDUZ names the fiche a deduction is taken from.
CREATE TABLE RECEIT (
    FICHA INTEGER NOT NULL,
    FICHADEDUZ INTEGER,
    VAREC NUMERIC(15,2),
    DTLAN DATE
);
