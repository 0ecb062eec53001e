-- Tables that the contract and tender layouts read beyond the shared ones of
-- despesa.sql: contract allocations, tender items and products, the purchase
-- settings, publications, sessions and their suppliers, item results,
-- quotation maps, suppliers' rows of a tender and the certificates presented
-- in a tender. Loaded after despesa.sql.

-- Budget allocations of a contract (the first row gives the contract's unit).
CREATE TABLE CONTRATOS_DOTACAO (
    CONTRATO VARCHAR(20) NOT NULL,
    FICHA INTEGER,
    CODLO VARCHAR(6)
);
CREATE INDEX IX_CONTRATOS_DOTACAO ON CONTRATOS_DOTACAO (CONTRATO);

-- Products.
CREATE TABLE CADEST (
    CADPRO VARCHAR(20) NOT NULL PRIMARY KEY,
    UNID1 VARCHAR(30),
    DISC1 VARCHAR(1000)
);

-- Items of a tender.
CREATE TABLE CADPROLIC (
    NUMLIC INTEGER NOT NULL,
    ITEM INTEGER NOT NULL,
    ITEM_AG INTEGER,
    LOTELIC VARCHAR(10),
    CADPRO VARCHAR(20),
    QUAN1 NUMERIC(15,4),
    VAMED1 NUMERIC(15,4),
    NUMORC INTEGER,
    CODCCUSTO INTEGER
);

-- Purchase settings (row ID 1: AGRUPACAO '1' numbers items by ITEM_AG).
CREATE TABLE PARAMCOPRAS (
    ID INTEGER NOT NULL PRIMARY KEY,
    AGRUPACAO CHAR(1)
);

-- Cost centres.
CREATE TABLE CENTROCUSTO (
    CODCCUSTO INTEGER NOT NULL PRIMARY KEY,
    PODER CHAR(2),
    ORGAO CHAR(2),
    UNIDADE CHAR(2)
);

-- Publications of a tender (EDITAL 'S': the notice).
CREATE TABLE PUBLICLIC (
    NUMLIC INTEGER NOT NULL,
    NROPUBL VARCHAR(16),
    DTPUB DATE,
    TIPOPUBL VARCHAR(60),
    EDITAL CHAR(1),
    NOMPUBL VARCHAR(100)
);

-- Sessions of a tender and the suppliers of each session.
CREATE TABLE CADLIC_SESSAO (
    NUMLIC INTEGER NOT NULL,
    SESSAO INTEGER NOT NULL
);
CREATE TABLE PROLICS (
    NUMLIC INTEGER NOT NULL,
    SESSAO INTEGER NOT NULL,
    CODIF INTEGER NOT NULL
);

-- Result of an item (or of a lot, ITEM null) in a session.
CREATE TABLE CADPRO_STATUS (
    NUMLIC INTEGER NOT NULL,
    SESSAO INTEGER NOT NULL,
    ITEM INTEGER,
    LOTELIC VARCHAR(10),
    ACEITO CHAR(1)
);

-- Quotation maps: the map, its items, its suppliers and the values (GANHOU:
-- the winning supplier of the item).
CREATE TABLE CADORC (
    NUMORC INTEGER NOT NULL PRIMARY KEY
);
CREATE TABLE ICADORC (
    NUMORC INTEGER NOT NULL,
    ITEM INTEGER NOT NULL,
    QTD NUMERIC(15,4)
);
CREATE TABLE FCADORC (
    NUMORC INTEGER NOT NULL,
    CODIF INTEGER NOT NULL
);
CREATE TABLE VCADORC (
    NUMORC INTEGER NOT NULL,
    ITEM INTEGER NOT NULL,
    VLRUNI NUMERIC(15,4),
    GANHOU INTEGER
);

-- Suppliers' rows of a tender.
CREATE TABLE CADPRO (
    NUMLIC INTEGER NOT NULL,
    CODIF INTEGER NOT NULL
);

-- Certificates presented in a tender.
CREATE TABLE DESFORCRC_LIC (
    NUMLIC INTEGER NOT NULL,
    CODIF INTEGER NOT NULL,
    CODCRC INTEGER NOT NULL
);
