#include "generator/layouts/LayoutComum.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include "generator/UGerar.h"

namespace {

// One "?" per character the code page lacks, a surrogate pair included, as
// the file will hold it; the width then counts what the file holds.
QString noCodigoDoArquivo(const QString &valor)
{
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
        if (c.isHighSurrogate() && i + 1 < n && valor.at(i + 1).isLowSurrogate())
            ++i;
        r.append(QLatin1Char('?'));
    }
    return r;
}

const QString *calculado(const Calculados &calculados, const QString &coluna)
{
    for (const auto &[nome, valor] : calculados)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return &valor;
    return nullptr;
}

} // namespace

QString LinhaRegistro(db::DataSet &ds, const std::vector<Campo> &campos, const Calculados &calculados)
{
    QString linha;
    linha.reserve(TamanhoRegistro(campos));
    for (const Campo &c : campos) {
        QString valor;
        if (c.coluna.isEmpty())
            valor = c.constante;
        else if (const QString *v = calculado(calculados, c.coluna))
            valor = *v;
        else
            valor = ds.FieldByName(c.coluna).AsString();
        const QString campo = Ret(c.tipo, noCodigoDoArquivo(valor), c.tamanho);
        if (campo.size() > c.tamanho)
            throw EConvertError(
                QStringLiteral("O valor '%1' não cabe no campo de %2 posições.").arg(valor).arg(c.tamanho));
        if (campo.size() < c.tamanho)
            throw EConvertError(
                QStringLiteral("O valor '%1' não preenche o campo de %2 posições.").arg(valor).arg(c.tamanho));
        linha += campo;
    }
    return linha;
}

int TamanhoRegistro(const std::vector<Campo> &campos)
{
    int n = 0;
    for (const Campo &c : campos)
        n += c.tamanho;
    return n;
}

void GravaRegistros(TGerador &G, const std::vector<Campo> &registro, const Calculados &fixos, const ChecaLinha &checa)
{
    db::DataSet &cds = G.CDS();
    while (!cds.Eof()) {
        Calculados valores = checa ? checa(cds) : Calculados{};
        valores.insert(valores.end(), fixos.begin(), fixos.end());
        G.GravaLinha(LinhaRegistro(cds, registro, valores));
        G.Incrementa();
    }
}

QString MesSql(const TGerador &G)
{
    const QString &m = G.MES;
    const bool ok = m.size() == 4 && m.at(0) == QLatin1Char('\'') && m.at(3) == QLatin1Char('\'')
        && ((m.at(1) == QLatin1Char('0') && m.at(2) >= QLatin1Char('1') && m.at(2) <= QLatin1Char('9'))
            || (m.at(1) == QLatin1Char('1') && m.at(2) >= QLatin1Char('0') && m.at(2) <= QLatin1Char('2')));
    if (!ok)
        throw EConvertError(QStringLiteral("%1 não é um mês de referência válido").arg(m));
    return m;
}

bool VazioAparado(const QString &texto)
{
    for (QChar c : texto)
        if (c.unicode() > 32)
            return false;
    return true;
}
