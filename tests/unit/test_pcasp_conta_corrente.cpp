// The current-account detail table: answers by plan state, year, kind and form.
#include "pcasp/uTPCASPContaCorrente.h"
#include "db/Exceptions.h"
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringList>
#include <set>

using pcasp::CamposContaCorrente;

namespace {

// Converts Latin-1 test literals to QString and calls CamposContaCorrente with plan state, year
// text, kind and form.
QVariant ask(const char *uf, const char *year, int kind, const char *tipo)
{
    return CamposContaCorrente(QString::fromLatin1(uf), QString::fromLatin1(year), kind,
                               QString::fromLatin1(tipo));
}

// What a case expects: nothing, a fragment, a list of names, or a fragment's ending.
struct Case {
    const char *uf;
    const char *year;
    int kind;
    const char *tipo;
    // Empty expects an invalid QVariant; Text a QString equal to value; Names a QStringList equal
    // to value split at commas with empty parts kept; EndsWith a string, or a list joined with
    // commas, ending in value; Throws an EConvertError.
    enum { Empty, Text, Names, EndsWith, Throws } expect;
    // Left empty for Empty and Throws cases, which never read it.
    const char *value = "";
};

// Select fragment of the default row, which SP, BA before 2016 and MT also answer for kind 0.
const char *const kIsfS =
    "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF";
// SP kind 8 names before and from 2014; the later list only appends NUMEROATO and TIPOATO, and BA
// before 2016 answers the same lists.
const char *const kSp8Old = "UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,"
                            "FONGRUPO,VINGRUPO,VINCODIGO,DATA_XML";
const char *const kSp8New = "UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,"
                            "FONGRUPO,VINGRUPO,VINCODIGO,DATA_XML,NUMEROATO,TIPOATO";
// One RO list that answers kind 1 in 2016 but kinds 3 and 13 in 2017, since the two years use
// separate tables.
const char *const kRoFonte = "UG,BALCO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,ISF";
const char *const kMgTipoRecurso =
    "CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE "
    "'2'||CONDIA_TCE.ANO_RESTO END AS  TIPORECURSO";

// The form is matched exactly, so "a", "s", "" and unknown forms give nothing; the state is
// matched exactly too, so "qx" is not QX and falls to the default row. QX answers for the year
// texts "ano" and "" without an error, while a state that reads the year throws even for a form it
// does not know, as SP "X", RO "TCES" and PI "Z" show. MT treats " 2015" differently from "2015"
// and gets kind 28's names.
const Case kCases[] = {
    // QX, the court's own plan
    {"QX", "2017", 0, "A", Case::Names, "UG,BALCO,CODLO,ISF"},
    {"QX", "2017", 0, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF"},
    {"QX", "2017", 0, "G", Case::Empty},
    {"QX", "2017", 4, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.CDCATEC"},
    {"QX", "2017", 4, "A", Case::Names, "CODLO,CDCATEC"},
    {"QX", "2017", 5, "A", Case::Names, "CODRE"},
    {"QX", "2017", 6, "G", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME, CONDIA_TCE.CODIF"},
    {"QX", "2017", 19, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,  SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO"},
    {"QX", "2017", 19, "G", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1), CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END"},
    {"QX", "2017", 28, "S", Case::Text, "CONDIA_TCE.UG, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC"},
    {"QX", "2017", 33, "G", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO"},
    {"QX", "2017", 34, "A", Case::Empty},
    {"QX", "2017", -1, "S", Case::Empty},
    {"QX", "2017", 99, "G", Case::Empty},
    {"QX", "2017", 1, "a", Case::Empty},
    {"QX", "2017", 1, "s", Case::Empty},
    {"QX", "2017", 1, "TCES", Case::Empty},
    {"QX", "2017", 1, "", Case::Empty},
    {"QX", "ano", 1, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO"},
    {"QX", "", 15, "A", Case::Names, "UG,BALCO,CODRE"},

    // any other plan state: the default row, any kind, any year
    {"", "2017", 0, "A", Case::Names, "UG,BALCO,ISF"},
    {"SC", "x", -7, "S", Case::Text, kIsfS},
    {"qx", "2017", 5, "G", Case::Text, "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
    {"SC", "2017", 1000, "A", Case::Names, "UG,BALCO,ISF"},
    {"SC", "2017", 1, "TCES", Case::Empty},

    // SP, kind 8 split at 2014 (year read only for kind 8)
    {"SP", "2013", 8, "A", Case::Names, kSp8Old},
    {"SP", "2014", 8, "A", Case::Names, kSp8New},
    {"SP", "2014", 8, "S", Case::EndsWith, "CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPOATO"},
    {"SP", "ano", 8, "A", Case::Throws},
    {"SP", "ano", 8, "X", Case::Throws},
    {"SP", "ano", 7, "A", Case::Names, "UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO"},
    {"SP", "2017", 0, "S", Case::Text, kIsfS},
    {"SP", "2017", 4, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"},
    {"SP", "2017", 4, "G", Case::Empty},
    {"SP", "2017", 36, "A", Case::Empty},

    // BA: SP's rows before 2016, a table of its own from 2016 on (year read on every call)
    {"BA", "2013", 8, "A", Case::Names, kSp8Old},
    {"BA", "2015", 8, "A", Case::Names, kSp8New},
    {"BA", "2016", 8, "A", Case::Names, "UG,BALCO,CODLO,UO,UE,NDOC,ANO_DOC"},
    {"BA", "2015", 0, "S", Case::Text, kIsfS},
    {"BA", "2016", 0, "A", Case::Empty},
    {"BA", "2015", 99, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FICHA_DES"},
    {"BA", "2016", 99, "A", Case::Names, "UG,BALCO,FICHA_DES"},
    {"BA", "2016", 1, "A", Case::Names, "UG,BALCO,ISF"},
    {"BA", "2016", 10, "A", Case::Names, "UG,BALCO,FONGRUPO"},
    {"BA", "2016", 11, "A", Case::Names, "UG,BALCO,FONGRUPO"},
    {"BA", "2015", 9, "A", Case::Empty},
    {"BA", "ano", 99, "A", Case::Throws},

    // RO: two tables split at 2017 (year read on every call)
    {"RO", "2016", 1, "A", Case::Names, kRoFonte},
    {"RO", "2016", 3, "A", Case::Names, "UG,BALCO,FORN_TIPO,FORN_IDENT"},
    {"RO", "2017", 1, "A", Case::Names, "UG,BALCO,ISF"},
    {"RO", "2017", 3, "A", Case::Names, kRoFonte},
    {"RO", "2017", 13, "A", Case::Names, kRoFonte},
    {"RO", "2016", 6, "A", Case::Empty},
    {"RO", "2017", 5, "A", Case::Empty},
    {"RO", "ano", 99, "A", Case::Throws},
    {"RO", "ano", 0, "TCES", Case::Throws},

    // PA
    {"PA", "2017", 7, "A", Case::Names, "UG,BALCO,FORN_TIPO,FORN_IDENT,,"},
    {"PA", "2017", 1, "A", Case::Names, "UG,BALCO,FONCODIGO,EVTCE,HISTOTCE"},
    {"PA", "2017", 16, "A", Case::Empty},

    // PB: G is a key expression; kinds 4-6 change it in 2017 (read only for G)
    {"PB", "2017", 0, "G", Case::Text, "'Sem conta corrente'"},
    {"PB", "2017", 2, "G", Case::Text, "COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)"},
    {"PB", "2016", 4, "G", Case::Text, "REPLACE(CONDIA_TCE.CODRE,'.','')"},
    {"PB", "2017", 4, "G", Case::Text, "REPLACE(LEFT(CONDIA_TCE.CODRE,8),'.','')||VINCODIGO.VINCODIGO_TCE||VINCODIGO.VINCODIGO_TCE"},
    {"PB", "ano", 5, "A", Case::Names, "UG,BALCO,CODRE,VINCODIGO"},
    {"PB", "ano", 5, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE"},
    {"PB", "ano", 5, "G", Case::Throws},
    {"PB", "ano", 2, "G", Case::Text, "COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)"},

    // AC: S is a whole GROUP BY, G the further columns
    {"AC", "2017", 1, "S", Case::Text, "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"},
    {"AC", "2017", 1, "G", Case::Text, "CONDIA_TCE.ISF, CONDIA_TCE.FONRO"},
    {"AC", "2017", 0, "A", Case::Empty},

    // RR
    {"RR", "2017", 0, "S", Case::Text, "CONDIA_TCE.UG,CONDIA_TCE.BALCO"},
    {"RR", "2017", 0, "G", Case::Empty},
    {"RR", "2017", 11, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC"},
    {"RR", "2017", 3, "G", Case::EndsWith, "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)"},

    // PE: G is a key expression; kinds 2-5 and 7 change it in 2015 (read only for G)
    {"PE", "2014", 7, "G", Case::Text, "VINCODIGO.VINCODIGO_TCE"},
    {"PE", "2015", 7, "G", Case::Text, "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)"},
    {"PE", "2014", 2, "G", Case::EndsWith, "VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.BANCO||CONDIA_TCE.AGENCIA||CONDIA_TCE.CONTA"},
    {"PE", "2015", 2, "G", Case::EndsWith, "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.BANCO||CONDIA_TCE.AGENCIA||CONDIA_TCE.CONTA"},
    {"PE", "ano", 7, "G", Case::Throws},
    {"PE", "ano", 7, "S", Case::EndsWith, "VINCODIGO.VINCODIGO_TCE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {"PE", "ano", 0, "S", Case::EndsWith, "WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END AS ISF"},
    {"PE", "ano", 1, "G", Case::EndsWith, "ELSE '99' END)||CONDIA_TCE.FONCODIGO"},

    // PR
    {"PR", "2017", 0, "A", Case::Names, "UG,BALCO,ISF"},
    {"PR", "2017", 0, "S", Case::Text, "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF"},
    {"PR", "2017", 0, "G", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
    {"PR", "2017", 2, "G", Case::Empty},
    {"PR", "2017", 14, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.UO, CONDIA_TCE.UE, CONDIA_TCE.DATA_XML, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC"},

    // MG: TCES/TCEG, the court's variants
    {"MG", "2017", 11, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO, CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO"},
    {"MG", "2017", 11, "TCES", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO, CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO"},
    {"MG", "2017", 11, "TCEG", Case::EndsWith, "TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER), CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2))"},
    {"MG", "2017", 20, "S", Case::EndsWith, "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"},
    {"MG", "2017", 20, "TCES", Case::EndsWith, "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_RESTO END AS  TIPORECURSO"},
    {"MG", "2017", 20, "TCEG", Case::EndsWith, "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_RESTO END"},
    {"MG", "2017", 0, "TCES", Case::Empty},
    {"MG", "2017", 1, "S", Case::Empty},

    // MT: year compared as text; no G rows
    {"MT", "2015", 28, "A", Case::Empty},
    {"MT", "2016", 28, "A", Case::Names, "UG,BALCO,CODDIVIDA_FUNDADA,PROCESSO"},
    {"MT", " 2015", 28, "A", Case::Names, "UG,BALCO,CODDIVIDA_FUNDADA,PROCESSO"},
    {"MT", "ano", 29, "A", Case::Names, "UG,BALCO,CODDIVIDA_FUNDADA"},
    {"MT", "2016", 33, "A", Case::Names, "UG,BALCO,NDOC,ANO_DOC"},
    {"MT", "2015", 3, "A", Case::Names, "UG,BALCO,FORN_TIPO,FORN_IDENT"},
    {"MT", "2015", 3, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
    {"MT", "2016", 3, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
    {"MT", "2015", 0, "S", Case::Text, kIsfS},
    {"MT", "2015", 11, "A", Case::Names, "UG,BALCO,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,SUBDESDOBRO"},
    {"MT", "2015", 11, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC"},
    {"MT", "2016", 11, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO"},
    {"MT", "2016", 11, "A", Case::Names, "UG,BALCO,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,SUBDESDOBRO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO"},
    {"MT", "2015", 12, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO"},
    {"MT", "2016", 12, "A", Case::Names, "UG,BALCO,CODLO,NDOC,ANO_DOC"},
    {"MT", "2016", 6, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, ORGAORECEBEDOR, ORGAOCONCESSOR"},
    {"MT", "2015", 15, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.GRUPO_PAT, CONDIA_TCE.CHAPA_PAT"},
    {"MT", "2015", 24, "S", Case::EndsWith, "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00')"},
    {"MT", "2016", 24, "S", Case::EndsWith, "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO"},
    {"MT", "2016", 24, "A", Case::Names, "UG,BALCO,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,SUBDESDOBRO,FONINDUSO,FONGRUPO,FONCODIGO"},
    {"MT", "2016", 10, "A", Case::Names, "UG,BALCO,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,SUBDESDOBRO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,DECRETO_TIPOALT"},
    {"MT", "2015", 10, "A", Case::Names, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,GRUPO_DES,MES,EXERC_COMPET"},
    {"MT", "2016", 35, "A", Case::Empty},

    // PI: kinds 11, 15 and 16 split at 2016 (year read for them whatever the form)
    {"PI", "2015", 11, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC"},
    {"PI", "2016", 11, "S", Case::EndsWith, "CONDIA_TCE.NDOC, CONDIA_TCE.NUMLIQ"},
    {"PI", "2015", 11, "A", Case::Names, "UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NUMLIQ"},
    {"PI", "2016", 15, "G", Case::EndsWith, "CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.NUMLIQ"},
    {"PI", "2016", 16, "S", Case::EndsWith, "CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.FORN_IDENT"},
    {"PI", "2016", 16, "A", Case::EndsWith, "NDOC_TIPO"},
    {"PI", "ano", 15, "A", Case::Throws},
    {"PI", "ano", 15, "Z", Case::Throws},
    {"PI", "ano", 12, "A", Case::EndsWith, "FORN_IDENT"},
    {"PI", "2017", 0, "S", Case::Text, "CONDIA_TCE.UG,CONDIA_TCE.BALCO"},
    {"PI", "2017", 0, "G", Case::Empty},
    {"PI", "2017", 22, "A", Case::Empty},
    {"PI", "2017", 2, "S", Case::Text, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE COALESCE(CONDIA_TCE.CONTA_TIPO, '1') END AS CONTA_TIPO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO"},
    {"PI", "2017", 13, "S", Case::EndsWith, ", CONDIA_TCE.NDOC_TIPO"},
    {"PI", "2017", 17, "A", Case::EndsWith, "DATAE"},
    {"PI", "2017", 20, "A", Case::EndsWith, "NUMCONV,ANO_DOC"},
};

// Trace label such as QX 2017 kind 0 "A", printed with any failure of that case.
QString describe(const Case &c)
{
    return QStringLiteral("%1 %2 kind %3 \"%4\"").arg(c.uf, c.year).arg(c.kind).arg(c.tipo);
}

} // namespace

// Runs every kCases entry under its own trace label, so a failure names the case and not just the
// loop.
TEST(ContaCorrente, AnswersByStateYearKindAndForm)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(describe(c).toStdString());
        // Throws is checked before the call below, since the exception would otherwise end the
        // whole test instead of passing this case.
        if (c.expect == Case::Throws) {
            EXPECT_THROW(ask(c.uf, c.year, c.kind, c.tipo), EConvertError);
            continue;
        }
        const QVariant v = ask(c.uf, c.year, c.kind, c.tipo);
        const QString expected = QString::fromLatin1(c.value);
        switch (c.expect) {
        case Case::Empty:
            // Prints the unexpected answer on failure.
            EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
            break;
        case Case::Text:
            // ASSERT inside the loop leaves the whole test at the first type mismatch, so later
            // cases go unchecked in that run.
            ASSERT_EQ(v.typeId(), QMetaType::QString);
            EXPECT_EQ(v.toString(), expected);
            break;
        case Case::Names:
            ASSERT_EQ(v.typeId(), QMetaType::QStringList);
            // KeepEmptyParts makes PA kind 7's "...,FORN_IDENT,," expect two empty trailing names,
            // so list length is checked as well.
            EXPECT_EQ(v.toStringList(), expected.split(QLatin1Char(','), Qt::KeepEmptyParts));
            break;
        case Case::EndsWith: {
            ASSERT_TRUE(v.isValid());
            // EndsWith accepts either answer type; a list is joined with bare commas, so PI kind
            // 16 "A" must end in NDOC_TIPO.
            const QString text = v.typeId() == QMetaType::QStringList
                                     ? v.toStringList().join(QLatin1Char(','))
                                     : v.toString();
            EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();
            break;
        }
        // Never reached, since Throws cases continue above; it is listed so the switch names every
        // enumerator.
        case Case::Throws:
            break;
        }
    }
}

// "20l7" holds a letter where a digit is expected, so reading the year fails and the message
// quotes the text exactly as passed.
TEST(ContaCorrente, ConversionErrorNamesTheYearText)
{
    try {
        ask("RO", "20l7", 1, "A");
        // Reached only when no exception is thrown.
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'20l7' is not a valid integer value"));
    }
}

// Which kinds and forms have rows, for every plan state and year region.
TEST(ContaCorrente, KindsAndFormsOfEveryPlanState)
{
    // Inclusive at both ends: range(0, 4) is {0, 1, 2, 3, 4}.
    auto range = [](int from, int to) {
        std::set<int> s;
        for (int k = from; k <= to; ++k)
            s.insert(k);
        return s;
    };
    // Set union; a is taken by value so neither argument changes.
    auto join = [](std::set<int> a, const std::set<int> &b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Expectations for one state and year: kinds lists every kind with at least one answer, and
    // forms lists the forms those kinds answer.
    struct Keys {
        const char *uf;
        const char *year;
        std::set<int> kinds;
        QStringList forms;
        std::set<int> onlyAS; // kinds without G (and without TCES/TCEG)
        std::set<int> withG;  // for states whose forms lack G: kinds that have it
    };
    // Form lists: some rows answer A and S, others add G, and MG adds its TCES and TCEG variants.
    const QStringList as = {"A", "S"};
    const QStringList asg = {"A", "S", "G"};
    const QStringList mg = {"A", "S", "G", "TCES", "TCEG"};
    // SC has no rows of its own and answers A, S and G through the default row for every kind
    // tried, -3 to 120; of these rows only MG's include TCES and TCEG.
    const std::vector<Keys> table = {
        {"QX", "2017", range(0, 33), asg, {0}, {}},
        {"MG", "2017", join({0, 24}, range(11, 21)), mg, {0}, {}},
        {"RO", "2016", range(0, 4), as, {}, {}},
        {"RO", "2017", join(range(0, 4), {6, 9, 10, 11, 13}), as, {}, {}},
        {"MT", "2015", range(0, 27), as, {}, {}},
        {"MT", "2016", range(0, 34), as, {}, {}},
        {"PA", "2017", join(range(0, 15), {17, 18}), as, {}, {}},
        {"PB", "2016", range(0, 10), asg, {}, {}},
        {"PB", "2017", range(0, 10), asg, {}, {}},
        {"AC", "2017", range(1, 9), asg, {}, {}},
        {"PI", "2015", range(0, 21), asg, {0}, {}},
        {"PI", "2016", range(0, 21), asg, {0}, {}},
        {"RR", "2017", range(0, 21), asg, {0}, {}},
        {"PE", "2014", range(0, 7), asg, {}, {}},
        {"PE", "2015", range(0, 7), asg, {}, {}},
        {"SP", "2013", range(0, 35), as, {}, {}},
        {"SP", "2014", range(0, 35), as, {}, {}},
        {"BA", "2013", join(join(range(0, 8), range(19, 25)), join(range(27, 35), {99})), as, {}, {}},
        {"BA", "2015", join(join(range(0, 8), range(19, 25)), join(range(27, 35), {99})), as, {}, {}},
        {"BA", "2016", join(join(range(1, 11), {14, 17, 18}), {99}), as, {}, {}},
        {"PR", "2017", {0, 2, 3, 9, 14, 15}, as, {}, {0, 3}},
        {"SC", "2017", range(-3, 120), asg, {}, {}},
    };
    // "a" and "X" appear in no row's forms, so every state and kind must answer them with nothing.
    const QStringList allForms = {"A", "S", "G", "TCES", "TCEG", "a", "X"};
    for (const Keys &k : table) {
        // Kinds -3 to 120 are 124 values; with 7 forms that makes 868 calls for each of the 22
        // rows, 19096 in all.
        for (int kind = -3; kind <= 120; ++kind) {
            for (const QString &form : allForms) {
                // Worked case: PR kind 3 is in kinds and its forms are A and S, so A and S are
                // expected, withG adds G, and TCES stays false; QX kind 0 is in onlyAS, so its G
                // is expected to be missing.
                bool expected = k.kinds.count(kind) && k.forms.contains(form);
                if (k.onlyAS.count(kind) && form != QLatin1String("A") && form != QLatin1String("S"))
                    expected = false;
                // PR answers G only for kinds 0 and 3, though G is absent from its forms.
                if (k.withG.count(kind) && form == QLatin1String("G"))
                    expected = true;
                const QVariant v = CamposContaCorrente(QString::fromLatin1(k.uf),
                                                       QString::fromLatin1(k.year), kind, form);
                // Only validity is compared here; the texts are checked in
                // AnswersByStateYearKindAndForm.
                EXPECT_EQ(v.isValid(), expected)
                    << k.uf << " " << k.year << " kind " << kind << " " << form.toStdString();
                if (v.isValid()) {
                    // A always answers a list of names, and every other form a single string.
                    EXPECT_EQ(v.typeId(), form == QLatin1String("A") ? QMetaType::QStringList
                                                                     : QMetaType::QString);
                }
            }
        }
    }
}

namespace {

// The "S" fragment without its alias clauses, expressions joined by ", ".
QString withoutAliases(const QString &s)
{
    // Splits at commas outside parentheses and quotes, trims each part, then strips a trailing
    // alias from parts not ending in ')'.
    QStringList parts;
    QString cur;
    // Counts open parentheses seen outside quotes.
    int depth = 0;
    bool quoted = false;
    for (QChar ch : s) {
        // A quote toggles the quoted state, so commas and parentheses inside a literal do not
        // count; a doubled quote toggles twice and leaves the state as it was.
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && ch == QLatin1Char('('))
            ++depth;
        if (!quoted && ch == QLatin1Char(')'))
            --depth;
        // Only a top-level comma ends an expression, so "COALESCE(a, b) AS ISF" stays one part.
        if (!quoted && depth == 0 && ch == QLatin1Char(',')) {
            parts << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += ch;
    }
    // The last expression has no comma after it and is added here.
    parts << cur.trimmed();
    // Upper-case alias names only, anchored at the end; \s+ also covers the double space in "AS
    // TIPORECURSO". Example: "  SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO" is
    // trimmed and loses " AS CATEC_GRUPO", matching QX kind 19's G text.
    static const QRegularExpression alias(QStringLiteral("\\s+AS\\s+[A-Z_]+$"));
    for (QString &p : parts)
        if (!p.endsWith(QLatin1Char(')')))
            p.remove(alias);
    // Rejoining with ", " normalises separators, so "CONDIA_TCE.UG,CONDIA_TCE.BALCO" would be
    // compared as "CONDIA_TCE.UG, CONDIA_TCE.BALCO".
    return parts.join(QStringLiteral(", "));
}

} // namespace

// QX, RR and PI group by their select expressions without aliases; MG's
// variants repeat S and G but for kinds 11 and 20.
TEST(ContaCorrente, GroupByRepeatsSelectWithoutAliases)
{
    // Kind ranges checked per state; kind 0 is left out, since QX, RR and PI answer no G for it.
    const struct {
        const char *uf;
        const char *year;
        int from, to;
    } states[] = {{"QX", "2017", 1, 33}, {"RR", "2017", 1, 21}, {"PI", "2015", 1, 21},
                  {"PI", "2016", 1, 21}, {"MG", "2017", 11, 24}};
    for (const auto &st : states) {
        for (int kind = st.from; kind <= st.to; ++kind) {
            const QVariant s = ask(st.uf, st.year, kind, "S");
            // Kinds without a select fragment are skipped, such as MG kinds 22 and 23.
            if (!s.isValid())
                continue;
            SCOPED_TRACE(QStringLiteral("%1 %2 kind %3").arg(st.uf, st.year).arg(kind).toStdString());
            // G must be S with its aliases stripped.
            EXPECT_EQ(ask(st.uf, st.year, kind, "G").toString(), withoutAliases(s.toString()));
            // MG's TCEG must likewise be TCES without aliases.
            if (qstrcmp(st.uf, "MG") == 0) {
                const QVariant tces = ask(st.uf, st.year, kind, "TCES");
                EXPECT_EQ(ask(st.uf, st.year, kind, "TCEG").toString(),
                          withoutAliases(tces.toString()));
                // For kinds 11 and 20 the TCES fragment differs from S; for kind 11 it has
                // TABUNIDADE.CODTCE where S has CONDIA_TCE.CODLO.
                if (kind != 11 && kind != 20)
                    EXPECT_EQ(tces.toString(), s.toString());
                else
                    EXPECT_NE(tces.toString(), s.toString());
            }
        }
    }
}

// SP's select lists are its names with the table prefix; BA before 2016 is
// SP for the kinds it has; PI shares most of RR's rows.
TEST(ContaCorrente, StatesThatRepeatAnotherStatesRows)
{
    // For each kind on both sides of the 2014 split, S must equal the A names each prefixed with
    // CONDIA_TCE. and joined by ", ": [UG, BALCO] gives "CONDIA_TCE.UG, CONDIA_TCE.BALCO".
    for (int kind = 1; kind <= 35; ++kind) {
        for (const char *year : {"2013", "2014"}) {
            const QStringList names = ask("SP", year, kind, "A").toStringList();
            QStringList prefixed;
            for (const QString &n : names)
                prefixed << QStringLiteral("CONDIA_TCE.") + n;
            EXPECT_EQ(ask("SP", year, kind, "S").toString(), prefixed.join(QStringLiteral(", ")))
                << "SP kind " << kind;
        }
    }
    // QVariant equality compares type and value, so a kind answered by one state and not the other
    // fails; BA's 2015 answers must match SP's too.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35})
        for (const char *year : {"2013", "2014", "2015"})
            for (const char *tipo : {"A", "S"})
                EXPECT_EQ(ask("BA", year, kind, tipo), ask("SP", year, kind, tipo))
                    << "BA " << year << " kind " << kind << " " << tipo;
    // PI 2017 takes RR's A, S and G answers unchanged for these kinds.
    for (int kind : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 21})
        for (const char *tipo : {"A", "S", "G"})
            EXPECT_EQ(ask("PI", "2017", kind, tipo), ask("RR", "2017", kind, tipo))
                << "PI kind " << kind << " " << tipo;
    // Kind 11 in 2015 is shared as well, though PI splits it at 2016.
    for (const char *tipo : {"A", "S", "G"})
        EXPECT_EQ(ask("PI", "2015", 11, tipo), ask("RR", "2015", 11, tipo));
    // Kinds 13 and 14 share A, while PI's S appends the NDOC_TIPO column to RR's.
    for (int kind : {13, 14}) {
        EXPECT_EQ(ask("PI", "2017", kind, "A"), ask("RR", "2017", kind, "A"));
        EXPECT_EQ(ask("PI", "2017", kind, "S").toString(),
                  ask("RR", "2017", kind, "S").toString() + QStringLiteral(", CONDIA_TCE.NDOC_TIPO"));
    }
    // PR answers SP's rows for kinds 9, 14 and 15.
    for (int kind : {9, 14, 15})
        for (const char *tipo : {"A", "S"})
            EXPECT_EQ(ask("PR", "2017", kind, tipo), ask("SP", "2017", kind, tipo));
}

// StrToInt accepts leading spaces and a minus sign, and raises EConvertError for every other
// malformed text below.
TEST(ContaCorrente, YearTextReading)
{
    EXPECT_EQ(pcasp::StrToInt(QStringLiteral("2015")), 2015);
    EXPECT_EQ(pcasp::StrToInt(QStringLiteral("  2015")), 2015);
    EXPECT_EQ(pcasp::StrToInt(QStringLiteral("-12")), -12);
    // "2015 " fails while "  2015" passes, since only leading blanks are skipped; empty text,
    // inner spaces, decimals and a value beyond the int range fail too.
    for (const char *bad : {"", " ", "2015 ", "20 15", "abc", "2015.0", "99999999999"})
        EXPECT_THROW(pcasp::StrToInt(QString::fromLatin1(bad)), EConvertError) << bad;
}
