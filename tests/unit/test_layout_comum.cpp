// The record line of the layout writers: fields from columns, constants and
// values the writer works out, every field exactly its width in the file.
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include <gtest/gtest.h>

namespace {

// Builds one in-memory row set of three string columns and renders registro, or a variant of it,
// from the current row.
class LinhaDoRegistro : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mexer supplies the exercise year that the exercicio() field writes as "2017".
        G.Mexer = QStringLiteral("2017");
        ds.SetFieldDefs({{QStringLiteral("CODIGO"), db::FieldType::String, 20},
                         {QStringLiteral("NOME"), db::FieldType::String, 60},
                         {QStringLiteral("VALOR"), db::FieldType::String, 30}});
        ds.CreateDataSet();
    }
    // Appends and posts a row that becomes the current row for linhaDe.
    void linha(const QString &codigo, const QString &nome, const QString &valor)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetValue(codigo);
        ds.FieldByName(QStringLiteral("NOME")).SetValue(nome);
        ds.FieldByName(QStringLiteral("VALOR")).SetValue(valor);
        ds.Post();
    }
    // Renders the current row of ds; v supplies worked-out values keyed by field number.
    QString linhaDe(const Registro &r, const Valores &v = {}) { return LinhaRegistro(r)(ds, G, v); }
    // Each field is number, start, width, type and source; the starts run 1, 6, 14, 16, 26 and the
    // widths add up to 29, so the fields tile the line without gaps.
    const Registro registro{QStringLiteral("TESTE"), 29, {
        {1, 1, 5, Tipo::N, col("CODIGO")},
        {2, 6, 8, Tipo::S, col("NOME"), semQuebras},
        {3, 14, 2, Tipo::S, vazio()},
        {4, 16, 10, Tipo::V, col("VALOR")},
        {5, 26, 4, Tipo::Pronto, exercicio()},
    }};
    db::DataSet ds{QStringLiteral("CDS")};
    TGerador G;
};

TEST_F(LinhaDoRegistro, ColumnsConstantsAndRunValuesInOrder)
{
    linha(QStringLiteral("1.2"), QStringLiteral("Ação\r\nX"), QStringLiteral("-12,5"));
    // Tracing the fields: "1.2" becomes "00012" in 5 places; "Ação\r\nX" loses its break and is
    // padded to "AçãoX   "; vazio() adds 2 blanks; "-12,5" becomes "-000012.50" in 10 places;
    // "2017" closes the line.
    EXPECT_EQ(linhaDe(registro), QStringLiteral("00012AçãoX     -000012.502017"));

    // Worked-out values go by field number; the competence is year and month.
    G.CbMesIndex = 2;
    // The widths 3+6+1+5 add up to 15.
    const Registro r{QStringLiteral("TESTE"), 15, {
        {1, 1, 3, Tipo::N, calculado()},
        {2, 4, 6, Tipo::N, competencia()},
        {3, 10, 1, Tipo::N, col("CODIGO"), zeroComoNove},
        {4, 11, 5, Tipo::Pronto, fixo("00000")},
    }};
    ds.Edit();
    ds.FieldByName(QStringLiteral("CODIGO")).SetValue(QStringLiteral("0"));
    ds.Post();
    // Value 7 for field 1 is padded to "007", and zeroComoNove turns CODIGO "0" into "9".
    EXPECT_EQ(linhaDe(r, {{1, QStringLiteral("7")}}), QStringLiteral("007201703900000"));
    EXPECT_THROW(linhaDe(r), EConvertError);  // a worked-out value missing
}

TEST_F(LinhaDoRegistro, CharactersOutsideTheCodePageKeepTheWidthInTheFile)
{
    // A character beyond the basic plane is two QString units but one "?" in the file.
    linha(QStringLiteral("7"), QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("bő"),
          QStringLiteral("1"));
    const QString l = linhaDe(registro);
    // Both the emoji and "ő" become "?", so "a?b?" is padded to 8 places like any 4-character
    // name.
    EXPECT_EQ(l, QStringLiteral("00007a?b?      0000001.002017"));
    // The encoded line is exactly 29 bytes, the record width.
    EXPECT_EQ(win1252::encode(l).size(), 29);
}

TEST_F(LinhaDoRegistro, AFieldThatWouldShiftTheLineRaises)
{
    const struct {
        const char *caso;
        QString valor;
        const char *fixo;
        const char *mensagem;
    } casos[] = {
        {"amount too wide", QStringLiteral("12345678,5"), "2017", "O valor '12345678,5' não cabe no campo de 10 posições."},
        {"fixed text too short", QStringLiteral("1"), "17", "O valor '17' não preenche o campo de 4 posições."},
        {"fixed text too long", QStringLiteral("1"), "02017", "O valor '02017' não cabe no campo de 4 posições."},
    };
    // VALOR starts empty; each case edits the same row before rendering.
    linha(QStringLiteral("1"), QStringLiteral("x"), QString());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ds.Edit();
        ds.FieldByName(QStringLiteral("VALOR")).SetValue(c.valor);
        ds.Post();
        Registro r = registro;
        // Only the last field, the 4-place exercise year, is replaced by the case's fixed text.
        r.campos.back().fonte = fixo(c.fixo);
        try {
            linhaDe(r);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem));
        }
    }
}

// During a run the message names the file and the record the run had
// reached, whatever field could not be written.
TEST_F(LinhaDoRegistro, TheRunsMessageNamesTheFileAndTheRecord)
{
    G.ArqREM = QStringLiteral("EMPENHO.REM");
    // With QtdLinha at 4, the expected message names record 5.
    G.QtdLinha = 4;
    linha(QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("-9999999999999,99"));
    const struct {
        const char *caso;
        Registro registro;
        const char *mensagem;
    } casos[] = {
        {"amount", registro, "O valor '-9999999999999,99' não cabe no campo de 10 posições."},
        {"date", Registro{QStringLiteral("TESTE"), 8, {{1, 1, 8, Tipo::D, col("NOME")}}}, "'x' não é uma data válida."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            linhaDe(c.registro);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &e) {
            // The run's location follows the field's own message after a carriage return.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem) + QStringLiteral("\rArquivo EMPENHO.REM, registro 5."));
        }
    }
}

// MesSql returns MES only when it is a quoted two-digit month from '01' to '12'; anything else
// raises EConvertError instead of being returned.
TEST(MesSql, OnlyAQuotedMonthIsSpliced)
{
    TGerador G;
    for (const char *bom : {"'01'", "'09'", "'10'", "'12'"}) {
        G.MES = QString::fromLatin1(bom);
        EXPECT_EQ(G.MesSql(), G.MES);
    }
    for (const char *ruim : {"", "03", "'00'", "'13'", "'1'", "'3' OR 1=1 --", "'0;'"}) {
        G.MES = QString::fromLatin1(ruim);
        EXPECT_THROW(G.MesSql(), EConvertError) << ruim;
    }
}

// True only for text made of blanks, control characters, and the five code points Windows-1252
// leaves undefined.
TEST(VazioAparado, BlanksAndControlCharactersOnly)
{
    EXPECT_TRUE(VazioAparado(QString()));
    EXPECT_TRUE(VazioAparado(QStringLiteral(" \t\r\n ")));
    EXPECT_FALSE(VazioAparado(QStringLiteral("  0 ")));
    EXPECT_FALSE(VazioAparado(QString(QChar(0xA0))));  // no-break space is a character
    // The five bytes Windows-1252 leaves undefined, written as blanks; "…" is a character.
    EXPECT_TRUE(VazioAparado(win1252::decode(QByteArray(" \x81\x8d\x8f\x90\x9d"))));
    EXPECT_FALSE(VazioAparado(win1252::decode(QByteArray("\x81\x85"))));
}

} // namespace
