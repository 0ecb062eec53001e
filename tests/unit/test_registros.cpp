// The records of every layout read like the court's record tables, and the
// run list and the choice lists name the same layouts.
#include "generator/LayoutTable.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Joins the record lists of the ten layout families into one vector of pointers to their records.
std::vector<const Registro *> todosOsRegistros()
{
    std::vector<const Registro *> todos;
    for (const auto *familia :
         {&RegistrosOrcamento(), &RegistrosContabil(), &RegistrosMovConDetalhe(), &RegistrosEmpenhos(),
          &RegistrosNotasFiscais(), &RegistrosPagamentos(), &RegistrosContratos(), &RegistrosLicitacoes(),
          &RegistrosTransferenciasVoluntarias(), &RegistrosObras()})
        todos.insert(todos.end(), familia->begin(), familia->end());
    return todos;
}

// Sources whose text the program produces itself, the only ones allowed for a ready-made field.
bool fonteSemFormato(const Fonte &f)
{
    return f.origem == Fonte::Fixo || f.origem == Fonte::Exercicio || f.origem == Fonte::Calculado;
}

// Fields are numbered from 1 without gaps and each starts where the previous one ended; widths 2,
// 8, 3 give starts 1, 3, 11 and leave inicio at 14, so the record must declare length 13.
TEST(Registros, NumbersStartsAndWidthsAddUpToTheDeclaredLength)
{
    const auto todos = todosOsRegistros();
    ASSERT_GE(todos.size(), 9u);
    for (const Registro *r : todos) {
        SCOPED_TRACE(r->nome.toStdString());
        ASSERT_FALSE(r->campos.empty());
        int inicio = 1;
        int numero = 1;
        for (const Campo &c : r->campos) {
            SCOPED_TRACE("campo " + std::to_string(c.numero));
            EXPECT_EQ(c.numero, numero);
            EXPECT_EQ(c.inicio, inicio);
            EXPECT_GT(c.tamanho, 0);
            if (c.fonte.origem == Fonte::Coluna)
                EXPECT_FALSE(c.fonte.texto.isEmpty());
            // Only a text the program makes itself is written without Ret.
            if (c.tipo == Tipo::Pronto)
                EXPECT_TRUE(fonteSemFormato(c.fonte));
            // Every other type maps to a one-character Ret code.
            if (c.tipo != Tipo::Pronto)
                EXPECT_EQ(TipoRet(c.tipo).size(), 1);
            // A fixed ready-made text must already be exactly as wide as its field.
            if (c.tipo == Tipo::Pronto && c.fonte.origem == Fonte::Fixo)
                EXPECT_EQ(c.fonte.texto.size(), c.tamanho);
            inicio += c.tamanho;
            ++numero;
        }
        EXPECT_EQ(inicio - 1, r->tamanho);
    }
}

// A choice item names its layout, maybe followed by one of the suffixes that
// VerificaSeFazREM allows.
QString layoutDoItem(const QString &item)
{
    // Strips at most one known suffix, the first that matches.
    for (const char *sufixo : {" (Novo 2014)", " (Folha Pagto.)", " (Vetado)"})
        if (item.endsWith(QLatin1String(sufixo)))
            return item.left(item.size() - qsizetype(qstrlen(sufixo)));
    return item;
}

// One table entry per group; layout names are unique across groups; each choice item maps to a
// writer in its own group, and each writer to an item.
TEST(TabelaDeLayouts, EveryChoiceItemHasAWriterAndEveryWriterAnItem)
{
    const std::vector<GrupoEntry> &tabela = TabelaDeLayouts();
    ASSERT_EQ(tabela.size(), size_t(TGerador::QtdGrupos));
    QSet<QString> vistos;
    for (const GrupoEntry &g : tabela) {
        SCOPED_TRACE(g.tipoREM.toStdString());
        QSet<QString> escritores;
        for (const LayoutEntry &l : g.layouts) {
            EXPECT_TRUE(l.escritor) << l.nome.toStdString();
            EXPECT_FALSE(vistos.contains(l.nome)) << l.nome.toStdString();
            vistos.insert(l.nome);
            escritores.insert(l.nome);
        }
        QSet<QString> itens;
        for (const QString &item : TGerador::ItensDoGrupo(g.grupo)) {
            const QString nome = layoutDoItem(item);
            itens.insert(nome);
            // The one listed item without a writer: vetoed, never written.
            if (nome == QLatin1String("CONVENIOEMPENHO"))
                EXPECT_TRUE(TGerador::Vetado(item));
            else
                EXPECT_TRUE(escritores.contains(nome)) << "item sem escritor: " << item.toStdString();
        }
        for (const QString &nome : escritores)
            EXPECT_TRUE(itens.contains(nome)) << "escritor sem item: " << nome.toStdString();
    }
}

} // namespace
