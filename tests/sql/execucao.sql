-- Accounting database, after despesa.sql: what the commitment, liquidation,
-- invoice, payment and withholding layouts read beside the shared tables:
-- histories, expenditure classifications, liquidation parcels, invoices,
-- commitment parcels, payment orders, the apportioned payments and the
-- amounts withheld from parcels.

-- Standard histories of commitments.
CREATE TABLE DESHIS (
    HISTO INTEGER NOT NULL PRIMARY KEY,
    NOME VARCHAR(120)
);

-- Expenditure classifications (element and sub-item) of the accounting
-- database.
CREATE TABLE TABCATEC (
    CATEC VARCHAR(20) NOT NULL PRIMARY KEY,
    NOME VARCHAR(200)
);

-- Liquidation parcels (VADEM negative for an annulment, NUMSUBA the parcel
-- it annuls). A view of the accounting product, kept here as a table.
CREATE TABLE VIEWLIQ (
    PKEMP INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    NUMSUBA INTEGER,
    DATAE DATE,
    VADEM NUMERIC(15,2),
    PRODU VARCHAR(500)
);
CREATE INDEX IX_VIEWLIQ_PKEMP ON VIEWLIQ (PKEMP, NUMSUB);

-- Invoices attached to liquidation parcels (VALOR negative for a
-- cancellation).
CREATE TABLE NOTA (
    ID INTEGER NOT NULL PRIMARY KEY,
    PKEMP INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    NOTA VARCHAR(20),
    SERIE VARCHAR(8),
    DTLAN DATE,
    VALOR NUMERIC(15,2),
    VLR_DESCONTO NUMERIC(15,2),
    VLR_BRUTO NUMERIC(15,2),
    CHAVE_NOTA VARCHAR(60),
    NFE_CHAVE_ACESSO VARCHAR(44)
);
CREATE INDEX IX_NOTA_PARCELA ON NOTA (PKEMP, NUMSUB);

-- Commitment parcels: NUMLIQ the liquidation the parcel pays, NUMSUBA the
-- parcel that a reversal reverses, DTPAG its payment date.
CREATE TABLE DESSUB (
    PKEMP INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    NUMLIQ INTEGER,
    NUMSUBA INTEGER,
    DTPAG DATE,
    VALOR NUMERIC(15,2),
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

-- Payment orders and the parcels they pay.
CREATE TABLE ORDPAG (
    ORDPG INTEGER NOT NULL PRIMARY KEY,
    EMPRESA INTEGER,
    DTPAG DATE
);

CREATE TABLE SUBORD (
    PKEMP INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    ORDPG INTEGER NOT NULL
);
CREATE INDEX IX_SUBORD_PARCELA ON SUBORD (PKEMP, NUMSUB);

-- Payments apportioned by commitment parcel (VALOR negative for a reversal).
CREATE TABLE RATEIO_PAGAMENTO (
    ID INTEGER NOT NULL PRIMARY KEY,
    EMPRESA INTEGER,
    PKEMP INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    ORDPG INTEGER,
    DTLAN DATE,
    VALOR NUMERIC(15,2),
    CONTA VARCHAR(15),
    CHEQN VARCHAR(60)
);
CREATE INDEX IX_RATEIO_PARCELA ON RATEIO_PAGAMENTO (PKEMP, NUMSUB);

-- Amounts withheld from a parcel, received by a revenue fiche (VALOR
-- negative for an annulled withholding).
CREATE TABLE DESCSUB (
    ID INTEGER NOT NULL PRIMARY KEY,
    PKEMP INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    FICHA INTEGER NOT NULL,
    VALOR NUMERIC(15,2)
);
CREATE INDEX IX_DESCSUB_PARCELA ON DESCSUB (PKEMP, NUMSUB);

-- Revenue postings of a withholding, with their patrimonial account.
ALTER TABLE RECEIT ADD PKEMP INTEGER;
ALTER TABLE RECEIT ADD NUMSUB INTEGER;
ALTER TABLE RECEIT ADD BALCO_PATRIM VARCHAR(34);

-- The court account's superior code, when the court reports the account
-- under it.
ALTER TABLE CONPLA_TCE ADD CODIGO_TCE_SUP VARCHAR(30);
