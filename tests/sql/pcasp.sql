-- Chart-of-accounts database "TCE_PCASP.FDB": the tables the PCASP rules read.

-- One row per state: the first fiscal year on the PCASP and whether the state
-- follows the standard (SP) revenue, expense and plan tables ('S' = yes).
CREATE TABLE ESTADOS_PCASP (
  UF                      CHAR(2) NOT NULL,
  NOME                    VARCHAR(40),
  EXERC_INICIAL           CHAR(4),
  UTILIZA_RECEITA_PADRAO  CHAR(1),
  UTILIZA_DESPESA_PADRAO  CHAR(1),
  UTILIZA_PLANO_PADRAO    CHAR(1),
  CONSTRAINT PK_ESTADOS_PCASP PRIMARY KEY (UF)
);

-- Accounting rule of an expense economic category (undotted, with its
-- sub-item suffix). Filters are SQL conditions in which /*CONTA*/ stands for
-- the account column.
CREATE TABLE TABCATEC (
  UF               CHAR(2) NOT NULL,
  ANO              CHAR(4) NOT NULL,
  CATEC            VARCHAR(20) NOT NULL,
  DESCRICAO        VARCHAR(120),
  EMPENHO_DEBITO   VARCHAR(1000),
  EMPENHO_CREDITO  VARCHAR(1000),
  CONTA_VARIACAO   VARCHAR(20),
  CONTA_COMPETEN   VARCHAR(20),
  CONSTRAINT PK_TABCATEC PRIMARY KEY (UF, ANO, CATEC)
);

-- Accounting rule of a revenue code (undotted, cut to the state's length).
CREATE TABLE TABRECEITA (
  UF               CHAR(2) NOT NULL,
  ANO              CHAR(4) NOT NULL,
  CODRE            VARCHAR(20) NOT NULL,
  DESCRICAO        VARCHAR(120),
  FILTRO_VARIACAO  VARCHAR(1000),
  FILTRO_COMPETEN  VARCHAR(1000),
  CONTA_VARIACAO   VARCHAR(20),
  CONTA_COMPETEN   VARCHAR(20),
  CONSTRAINT PK_TABRECEITA PRIMARY KEY (UF, ANO, CODRE)
);

-- Accounts of the accounting events, by state and year, numbered by GRUPO
-- within the event: a debit row (D_C 'D') is followed by its partner.
CREATE TABLE GRUPO (
  UF      CHAR(2) NOT NULL,
  ANO     CHAR(4) NOT NULL,
  EVENTO  VARCHAR(20) NOT NULL,
  GRUPO   INTEGER NOT NULL,
  CONTA   VARCHAR(20) NOT NULL,
  D_C     CHAR(1) NOT NULL
);
CREATE INDEX IX_GRUPO_EVENTO ON GRUPO (UF, ANO, EVENTO);

-- Auxiliary files kept in the database, by name in capitals.
CREATE TABLE ARQ_AUX (
  CODIGO   INTEGER NOT NULL,
  NOMEARQ  VARCHAR(100) NOT NULL,
  DADOS    BLOB SUB_TYPE 0,
  CONSTRAINT PK_ARQ_AUX PRIMARY KEY (CODIGO)
);
