-- Accounting database: the client record as far as the PCASP rules read it
-- (the state, the fiscal year and the PCASP switch).
CREATE TABLE CADCLI (
  CGC    VARCHAR(18) NOT NULL,
  CLNT1  VARCHAR(35),
  MEXER  VARCHAR(4),
  EST    VARCHAR(2),
  PCASP  CHAR(1),
  CONSTRAINT PK_CADCLI PRIMARY KEY (CGC)
);
