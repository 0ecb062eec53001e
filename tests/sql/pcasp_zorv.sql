-- Accounting database, after frame.sql: the client record's PCASP switch,
-- which the PCASP rules read ('S' = the client keeps the PCASP).
ALTER TABLE CADCLI ADD PCASP CHAR(1);
