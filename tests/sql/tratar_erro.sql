-- The accounting product's configuration table, read when a refused update
-- breaks the unique key of the revenue-detail discounts.
CREATE TABLE CONFIG_ZORV (
    MODULO VARCHAR(30) NOT NULL,
    PARAMETRO VARCHAR(60) NOT NULL,
    VALOR VARCHAR(255),
    PRIMARY KEY (MODULO, PARAMETRO)
);
