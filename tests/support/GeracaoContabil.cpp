/*
 * Drives TGerador as its window would and gathers the outcome. A temporary handler captures the
 * message boxes, the output folder is read back after generation, and the log dataset is copied
 * row by row into plain structs.
 */
#include "support/GeracaoContabil.h"
#include "frame/BaseDados.h"
#include "generator/UGerar.h"
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

ResultadoGeracao GeraContabil(int entidade, const QString &mes)
{
    ResultadoGeracao r;
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("cannot create the output folder");
    // Each message is recorded and answered with its default button; the previous handler is put
    // back on both the normal and the exception path.
    MessageHandler anterior = SetMessageHandler([&r](const MessageRequest &m) {
        r.mensagens.push_back(m);
        return m.defaultButton;
    });

    TGerador G;
    G.FormShow();
    // Only the accounting group stays checked; every other group is turned off.
    for (int g = 0; g < TGerador::QtdGrupos; ++g)
        G.SetGrupo(TGerador::Grupo(g), g == TGerador::CkContab);
    G.CbentIndex = -1;
    // When several entries carry the code the last one wins; no match leaves -1.
    for (int i = 0; i < G.Cbent.size(); ++i)
        if (TGerador::CodigoEntidade(G.Cbent.at(i)) == QString::number(entidade))
            G.CbentIndex = i;
    // A month of "03" gives index 2.
    G.CbMesIndex = mes.toInt() - 1;
    G.EdPasta = pasta.path() + QLatin1Char('/');
    G.SetCheckBoxREM(true);
    try {
        G.BtnOkClick();
    } catch (...) {
        SetMessageHandler(anterior);
        throw;
    }
    SetMessageHandler(anterior);

    // Files are copied out before returning because pasta removes the folder when it goes; any
    // file that cannot be opened is skipped.
    for (const QFileInfo &f : QDir(pasta.path()).entryInfoList(QDir::Files)) {
        QFile arq(f.absoluteFilePath());
        if (arq.open(QIODevice::ReadOnly))
            r.arquivos[f.fileName()] = arq.readAll();
    }
    db::DataSet &log = G.CdsLog();
    for (log.First(); !log.Eof(); log.Next()) {
        auto texto = [&log](const char *campo) {
            return log.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
        };
        r.log.push_back({texto("ARQUIVO"), texto("DESCRICAO"), texto("RESOLVER"),
                         log.FieldByName(QStringLiteral("REGISTRO")).AsInteger()});
    }
    r.errosIgnorados = G.ErroIgnorado;
    return r;
}

QByteArray DadoDeTeste(const QString &caminho)
{
    QFile f(QStringLiteral(LUMEQ_TEST_DATA_DIR) + QLatin1Char('/') + caminho);
    // A missing file yields text naming it, such as "<sem o arquivo x.txt>", rather than an
    // exception.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<sem o arquivo ") + caminho.toUtf8() + '>';
    return f.readAll();
}

} // namespace testsupport
