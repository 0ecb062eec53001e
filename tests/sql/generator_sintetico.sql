-- A table for the tests' own layout writer: rows of several entities, with a
-- text that may hold accents, quotes or a line feed.
CREATE TABLE TESTE_REM (
    EMPRESA INTEGER NOT NULL,
    CODIGO INTEGER NOT NULL,
    NOME VARCHAR(60),
    VALOR NUMERIC(15,2),
    DATA DATE
);
