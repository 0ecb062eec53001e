#pragma once
// One run of the accounting group through the generation harness (the real
// generator window, offscreen) on a test installation, with what the user
// gets from it: the written files, the message boxes, the file-list rows and
// the saved validation log.
#include "db/DataPacket.h"
#include "db/DataSet.h"
#include "generator/ui/FrmGerar.h"
#include "harness/GenerationHarness.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace testsupport {

struct EntradaLog {
    QString status;
    QString tipo;  // TIPOARQUIVO
    QString arquivo;
    QString descricao;
    QString resolver;
    int registro = 0;
};

struct ResultadoGeracao {
    int rc = -1;                             // the harness's exit code
    std::map<QString, QByteArray> arquivos;  // lower-case file name -> bytes
    QStringList saida;                       // "box: ...", "file: ...", "errors: N"
    std::vector<EntradaLog> log;             // LOG_ERROS.XML after the run
};

// A run of the groups `grupos` ("orc,cont", as the harness takes them) with
// the layouts of `desmarcar` unticked and `extras` as further harness options.
inline ResultadoGeracao GeraGrupos(const QString &programDir, int entidade, const QString &mes, const QString &grupos,
                                   const QString &desmarcar = {},
                                   const std::function<void(TFrmGerar &)> &prepara = {},
                                   const QStringList &extras = {})
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("cannot create the output folder");
    ResultadoGeracao r;
    QString texto, erros;
    QTextStream out(&texto), err(&erros);
    QStringList args{QStringLiteral("--program-dir"), programDir, QStringLiteral("--entity"),
                     QString::number(entidade), QStringLiteral("--month"), mes, QStringLiteral("--out"),
                     pasta.path() + QLatin1Char('/'), QStringLiteral("--groups"), grupos};
    if (!desmarcar.isEmpty())
        args << QStringLiteral("--uncheck") << desmarcar;
    r.rc = RunGenerationHarness(args + extras, out, err, prepara);
    out.flush();
    err.flush();
    if (!erros.isEmpty())
        throw std::runtime_error(erros.toStdString());
    r.saida = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    for (const QFileInfo &f : QDir(pasta.path()).entryInfoList(QDir::Files)) {
        QFile arq(f.absoluteFilePath());
        if (arq.open(QIODevice::ReadOnly))
            r.arquivos[f.fileName()] = arq.readAll();
    }
    db::DataSet log(QStringLiteral("CdsLog"));
    db::LoadFromFile(log, programDir + QStringLiteral("LOG_ERROS.XML"));
    for (log.First(); !log.Eof(); log.Next()) {
        auto campo = [&log](const char *nome) { return log.FieldByName(QString::fromLatin1(nome)).AsString().trimmed(); };
        r.log.push_back({campo("STATUS"), campo("TIPOARQUIVO"), campo("ARQUIVO"), campo("DESCRICAO"), campo("RESOLVER"),
                         log.FieldByName(QStringLiteral("REGISTRO")).AsInteger()});
    }
    return r;
}

// `grupos` and `extras` (further harness options) serve the other groups.
inline ResultadoGeracao GeraContabil(const QString &programDir, int entidade, const QString &mes,
                                     const std::function<void(TFrmGerar &)> &prepara = {},
                                     const QString &grupos = QStringLiteral("cont"), const QStringList &extras = {})
{
    return GeraGrupos(programDir, entidade, mes, grupos, {}, prepara, extras);
}

// Bytes of a file under tests/data/.
inline QByteArray DadoDeTeste(const QString &caminho)
{
    QFile f(QStringLiteral(LUMEQ_TEST_DATA_DIR) + QLatin1Char('/') + caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<sem o arquivo ") + caminho.toUtf8() + '>';
    return f.readAll();
}

} // namespace testsupport
