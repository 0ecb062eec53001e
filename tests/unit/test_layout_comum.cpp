// The record line of the layout writers: fields from columns, constants and
// values the writer works out, every field exactly its width in the file.
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include <gtest/gtest.h>

namespace {

class Linha : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.SetFieldDefs({{QStringLiteral("CODIGO"), db::FieldType::String, 20},
                         {QStringLiteral("NOME"), db::FieldType::String, 60},
                         {QStringLiteral("VALOR"), db::FieldType::String, 30}});
        ds.CreateDataSet();
    }
    void linha(const QString &codigo, const QString &nome, const QString &valor)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetValue(codigo);
        ds.FieldByName(QStringLiteral("NOME")).SetValue(nome);
        ds.FieldByName(QStringLiteral("VALOR")).SetValue(valor);
        ds.Post();
    }
    const std::vector<Campo> registro{
        Coluna(QStringLiteral("N"), 5, QStringLiteral("CODIGO")),
        Coluna(QStringLiteral("S"), 8, QStringLiteral("NOME")),
        Constante(QStringLiteral("S"), 2, QString()),
        Coluna(QStringLiteral("V"), 10, QStringLiteral("VALOR")),
        Coluna(QString(), 4, kExercicio()),
    };
    db::DataSet ds{QStringLiteral("CDS")};
};

TEST_F(Linha, ColumnsConstantsAndComputedValuesInOrder)
{
    linha(QStringLiteral("1.2"), QStringLiteral("Ação\r\nX"), QStringLiteral("-12,5"));
    EXPECT_EQ(TamanhoRegistro(registro), 29);
    EXPECT_EQ(LinhaRegistro(ds, registro, {{kExercicio(), QStringLiteral("2017")}}),
              QStringLiteral("00012Ação  X   -000012.502017"));
    // A computed value takes the place of the column of the same name.
    EXPECT_EQ(LinhaRegistro(ds, registro, {{QStringLiteral("nome"), QStringLiteral("AçãoX")},
                                           {kExercicio(), QStringLiteral("2017")}}),
              QStringLiteral("00012AçãoX     -000012.502017"));
}

TEST_F(Linha, CharactersOutsideTheCodePageKeepTheWidthInTheFile)
{
    // A character beyond the basic plane is two QString units but one "?" in the file.
    linha(QStringLiteral("7"), QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("bő"),
          QStringLiteral("1"));
    const QString l = LinhaRegistro(ds, registro, {{kExercicio(), QStringLiteral("2017")}});
    EXPECT_EQ(l, QStringLiteral("00007a?b?      0000001.002017"));
    EXPECT_EQ(win1252::encode(l).size(), 29);
}

TEST_F(Linha, AFieldThatWouldShiftTheLineRaises)
{
    const struct {
        const char *caso;
        QString valor;
        QString ano;
        const char *mensagem;
    } casos[] = {
        {"amount too wide", QStringLiteral("12345678,5"), QStringLiteral("2017"),
         "O valor '12345678,5' não cabe no campo de 10 posições."},
        {"year too short", QStringLiteral("1"), QStringLiteral("17"),
         "O valor '17' não preenche o campo de 4 posições."},
        {"year too long", QStringLiteral("1"), QStringLiteral("02017"),
         "O valor '02017' não cabe no campo de 4 posições."},
    };
    linha(QStringLiteral("1"), QStringLiteral("x"), QString());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ds.Edit();
        ds.FieldByName(QStringLiteral("VALOR")).SetValue(c.valor);
        ds.Post();
        try {
            LinhaRegistro(ds, registro, {{kExercicio(), c.ano}});
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(MesSql, OnlyAQuotedMonthIsSpliced)
{
    TGerador G;
    for (const char *bom : {"'01'", "'09'", "'10'", "'12'"}) {
        G.MES = QString::fromLatin1(bom);
        EXPECT_EQ(MesSql(G), G.MES);
    }
    for (const char *ruim : {"", "03", "'00'", "'13'", "'1'", "'3' OR 1=1 --", "'0;'"}) {
        G.MES = QString::fromLatin1(ruim);
        EXPECT_THROW(MesSql(G), EConvertError) << ruim;
    }
}

TEST(VazioAparado, BlanksAndControlCharactersOnly)
{
    EXPECT_TRUE(VazioAparado(QString()));
    EXPECT_TRUE(VazioAparado(QStringLiteral(" \t\r\n ")));
    EXPECT_FALSE(VazioAparado(QStringLiteral("  0 ")));
    EXPECT_FALSE(VazioAparado(QString(QChar(0xA0))));  // no-break space is a character
}

} // namespace
