#pragma once
// The entity window's data and handlers, without widgets: the entities of
// TABEMPRESA with the default budget unit that the remittance files report
// for each (CODLO_TCE), the one value the window changes.
#include "EdicaoGrade.h"
#include "db/DataSet.h"
#include <QString>

extern const QString kSqlEntidade;  // "select * from TABEMPRESA"

class TEntidade {
public:
    TEntidade();

    db::DataSet cdsEntidade;
    // Refused updates of the last save.
    int Erros = 0;

    // Closes the main connection: the next open locates the database again,
    // so a change of the product INI counts from here on.
    void FormCreate();
    // Loads the rows (reconnecting) and goes to the first one.
    void FormShow();
    // Sets CODLO_TCE of the current row (pending until BtnOKClick). A value
    // the column cannot hold (too long, a control character, a character
    // outside Windows-1252) raises EDatabaseError and leaves the row as it was.
    void SetCODLO_TCE(const QString &valor);
    // Width of CODLO_TCE as the database declares it.
    int TamanhoCODLO_TCE();
    // Writes the pending changes in one transaction. After a refusal nothing
    // is saved and every change stays pending: the rows show what the
    // database holds now with the pending values over it, ready for the next
    // OK (an entity gone meanwhile loses its change, and the user is told);
    // after a save they show what the database holds. A pending
    // value the column cannot hold raises EDatabaseError first: nothing is
    // written and no transaction is started.
    void BtnOKClick();
    bool HaAlteracoes() const;

private:
    void carrega();
    TAlteracoes m_alteracoes;
};
