/*
 * Turns each row of a layout's query into one fixed-width line. GravaLayout opens the file, runs
 * the query and walks the dataset: per row, checa may veto the line and fill calculated values,
 * LinhaRegistro builds the line, and aposLinha runs. The loop relies on Incrementa to reach the
 * dataset's end. LinhaRegistro resolves column indices on its first line only, so one builder
 * serves exactly one query. Each value is taken from its source, adjusted, mapped to the code
 * page, formatted by Ret and checked for its exact width; any EConvertError is rethrown with
 * G.naPosicao's position.
 */
#include "generator/layouts/LayoutComum.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"

namespace {

// One "?" per character the code page lacks, a surrogate pair included, as
// the file will hold it; the width then counts what the file holds.
QString noCodigoDoArquivo(const QString &valor)
{
    // Most values are fully encodable and are returned without copying character by character.
    if (win1252::canEncode(valor))
        return valor;
    QString r;
    r.reserve(valor.size());
    const qsizetype n = valor.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = valor.at(i);
        if (win1252::canEncode(c)) {
            r.append(c);
            continue;
        }
        // A valid surrogate pair is two QChars but one character, so skipping the low half makes
        // it one "?". A lone surrogate becomes its own "?".
        if (c.isHighSurrogate() && i + 1 < n && valor.at(i + 1).isLowSurrogate())
            ++i;
        r.append(QLatin1Char('?'));
    }
    return r;
}

// Linear search, so with duplicate numbers the first entry wins. Returns null when the field has
// no value.
const QString *valorCalculado(const Valores &valores, int numero)
{
    for (const auto &[n, valor] : valores)
        if (n == numero)
            return &valor;
    return nullptr;
}

QString valorDoCampo(const Campo &c, db::DataSet &ds, int indice, const TGerador &G, const Valores &valores)
{
    switch (c.fonte.origem) {
    case Fonte::Coluna:
        // Reads by the index cached on the first line, not by name.
        return ds.Fields(indice).AsString();
    case Fonte::Fixo:
        return c.fonte.texto;
    case Fonte::Vazio:
        return QString();
    case Fonte::Exercicio:
        return G.AnoSql();
    case Fonte::Competencia:
        return Mapeamentos::Competencia(G);
    case Fonte::Calculado:
        if (const QString *v = valorCalculado(valores, c.numero))
            return *v;
        // A calculated field that checa left unfilled stops the run. The caller then adds the file
        // and row position.
        throw EConvertError(QStringLiteral("O campo %1 do registro não recebeu valor.").arg(c.numero));
    }
    // Reached only with an Origem outside the enum's listed values.
    return QString();
}

} // namespace

QString semQuebras(const QString &v) { return TiraEnter(v); }

// Only the exact text "0" changes: "00" and " 0" pass as they are.
QString zeroComoNove(const QString &v) { return v == QLatin1String("0") ? QStringLiteral("9") : v; }

QString xComoM(const QString &v)
{
    QString r = v;
    // Works on a copy, and only on uppercase "X": "x" stays.
    return r.replace(QLatin1Char('X'), QLatin1Char('M'));
}

QString soDigitos(const QString &v) { return PEGA_NUMERICO(v); }

QString TipoRet(Tipo t)
{
    switch (t) {
    case Tipo::N: return QStringLiteral("N");
    case Tipo::S: return QStringLiteral("S");
    case Tipo::C: return QStringLiteral("C");
    case Tipo::V: return QStringLiteral("V");
    case Tipo::D: return QStringLiteral("D");
    case Tipo::I: return QStringLiteral("I");
    // Pronto maps to the empty kind, which the header describes as writing the value as it stands.
    case Tipo::Pronto: break;
    }
    return QString();
}

LinhaRegistro::LinhaRegistro(const Registro &registro) : m_registro(registro) {}

QString LinhaRegistro::operator()(db::DataSet &ds, const TGerador &G, const Valores &valores)
{
    const std::vector<Campo> &campos = m_registro.campos;
    // The lookup is done once. A missing column throws here, before any field of the first line is
    // built.
    if (m_indices.empty()) {
        std::vector<int> indices(campos.size(), -1);
        for (size_t i = 0; i < campos.size(); ++i)
            if (campos[i].fonte.origem == Fonte::Coluna)
                indices[i] = ds.FieldByName(campos[i].fonte.texto).Index();  // EDatabaseError when missing
        m_indices = std::move(indices);
    }
    QString linha;
    linha.reserve(m_registro.tamanho);
    try {
        for (size_t i = 0; i < campos.size(); ++i) {
            const Campo &c = campos[i];
            QString valor = valorDoCampo(c, ds, m_indices[i], G, valores);
            if (c.ajuste)
                valor = c.ajuste(valor);
            // A ready-made field goes through Ret under no kind: as it
            // stands, its control characters as blanks.
            const QString campo = Ret(TipoRet(c.tipo), noCodigoDoArquivo(valor), c.tamanho);
            // The width is checked after Ret, so an amount too wide or a constant of another
            // length never shifts the rest of the line.
            if (campo.size() > c.tamanho)
                throw EConvertError(
                    QStringLiteral("O valor '%1' não cabe no campo de %2 posições.").arg(valor).arg(c.tamanho));
            if (campo.size() < c.tamanho)
                throw EConvertError(
                    QStringLiteral("O valor '%1' não preenche o campo de %2 posições.").arg(valor).arg(c.tamanho));
            linha += campo;
        }
    } catch (const EConvertError &e) {
        // The run ends here: name the file and the record it had reached, so
        // the user can find the row to correct.
        throw EConvertError(G.naPosicao(e.Message()));
    }
    return linha;
}

void GravaLayout(TGerador &G, const Layout &layout)
{
    // When the file cannot be created, nothing runs and nothing is closed.
    if (!G.Cria_Arquivo())
        return;
    // semLinhas runs before the query, so an empty file is closed without touching the database.
    if (layout.semLinhas && layout.semLinhas(G)) {
        G.Fechar_Arquivo();
        return;
    }
    G.SQL(layout.consulta(G), layout.filtroEntidade,
          layout.parametros ? layout.parametros(G) : std::vector<db::Value>{});
    db::DataSet &cds = G.CDS();
    // A single builder for the whole loop, so the index lookup happens on the first row only.
    LinhaRegistro linha(layout.registro);
    Valores valores;
    while (!cds.Eof()) {
        // Cleared on every row, so a calculated value never carries over to the next one.
        valores.clear();
        // Without checa, every row is written. aposLinha and Incrementa run even for a row the
        // check vetoed.
        const bool grava = !layout.checa || layout.checa(G, cds, valores);
        if (grava)
            G.GravaLinha(linha(cds, G, valores));
        if (layout.aposLinha)
            layout.aposLinha(G, cds);
        G.Incrementa();
    }
    G.Fechar_Arquivo();
}

QString noMes(const TGerador &G, const QString &coluna)
{
    // The multi-argument arg fills %1 (used twice), %2 and %3. For "A.DATAE" this gives
    // "EXTRACT(MONTH FROM A.DATAE) = m AND EXTRACT(YEAR FROM A.DATAE) = y".
    return QStringLiteral("EXTRACT(MONTH FROM %1) = %2 AND EXTRACT(YEAR FROM %1) = %3").arg(coluna, G.MesSql(), G.AnoSql());
}

bool VazioAparado(const QString &texto)
{
    // The C1 controls (the bytes Windows-1252 leaves undefined) are written
    // as blanks: a value of them is as empty in the file as a value of blanks.
    for (QChar c : texto)
        if (c.unicode() > 32 && (c.unicode() < 0x80 || c.unicode() > 0x9F))
            return false;
    return true;
}
