-- Tables of the accounting database that the generator window itself uses
-- (beside those of frame.sql): the court account codes cleaned at show time.
CREATE TABLE CONPLA_TCE (
    BALCO VARCHAR(30) NOT NULL,
    TIPO CHAR(1),
    CODIGO_TCE VARCHAR(30)
);
