#pragma once
// The revenue-code mapping, without widgets: every revenue record of the
// year with its product code (RECTAB.CODRE) and the court's code it maps to
// (RECTAB.COD_TCE, digits only), the court's list of revenue codes that the
// codes come from, the automatic mapping and the saving. Also the search in
// the court's list that fills in the current row's code.
#include "EdicaoGrade.h"
#include "UPrincipal.h"
#include "db/DataSet.h"
#include <QString>

// The court's revenue-code list, from the table-definitions folder.
extern const QString kSqlConfigRec;
extern const QString kSqlNomeReceita;

// Loads the court's list (the whole file) into `ds` and indexes it by
// RECEITA. A missing file or one without RECEITA and NOME raises with a
// Portuguese message; `ds` is then closed.
void CarregaListaReceitasTCE(db::DataSet &ds, const QString &arquivo = kListaReceitasTCE);

class TConfigREC {
public:
    TConfigREC();

    db::DataSet CdsXML;        // the court's list
    db::DataSet CdsConfigRec;  // COD_TCE, CODRE, FICHA and the looked-up nomre
    // Refused updates of the last save.
    int Erros = 0;

    // Loads the list, then the mapping rows. A list that cannot be read
    // raises before the rows load, so the grid stays empty.
    void FormShow();

    // F3: the first five characters of the current row's code, without dots.
    QString TextoPesquisa();
    // Delete: clears a court code that is not blank.
    void ApagaCodigo();
    // Title click: ascending order by the field, first row.
    void Ordena(const QString &campo);
    // Puts the digits of a court code into the current row. A code with more
    // digits than the column holds raises, leaving the row as it was.
    void AtribuiCodigo(const QString &receita);

    // Fills in the rows without a court code whose first eight undotted
    // characters start exactly one code of the list; ends with a message.
    void btnAutomaticoClick();
    // Writes the changed codes in one transaction, then shows the rows as
    // the database holds them. After a refusal nothing is saved and every
    // change (typed, searched or automatic) stays pending on a row of the
    // revenue code it was made for, shown over what the database holds now,
    // ready for the next "Confirmar"; a code that no row shows any more
    // loses its change, and the user is told which.
    void BtnConfirmaClick();
    bool HaAlteracoes() const;

private:
    void carregaLinhas();
    TAlteracoes m_alteracoes;
};

// The search in the court's list (the search window's data).
class TPesqRec {
public:
    TPesqRec();
    db::DataSet CdsXML;

    // Loads the list ("QX_RECEITAS_2015.XML").
    void Carrega();
    // The search box's text: anywhere in the code or the description; a
    // blank text shows the whole list.
    void Edit1Change(const QString &texto);
    // Digits of the current entry's code (empty when the list shows none).
    QString CodigoEscolhido();
    void Ordena(const QString &campo);
};

// The filter of the search box for `texto` (apostrophes doubled).
QString FiltroPesquisaReceita(const QString &texto);
