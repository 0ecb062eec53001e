// The database routine of Funcoes, kept in a unit of its own so the text
// routines and `Ret` link without the database layer.
#include "Funcoes.h"
#include "BaseDados.h"
#include "db/Firebird.h"

bool ExecutaSQL(db::Connection &conn, const QString &S)
{
    try {
        if (!conn.Connected())
            conn.Open();
        conn.ExecSQL(S);
        return true;
    } catch (...) {
        // The caller decides what a failure means.
        return false;
    }
}

bool ExecutaSQL(const QString &S)
{
    return DM && ExecutaSQL(DM->Conexao, S);
}
