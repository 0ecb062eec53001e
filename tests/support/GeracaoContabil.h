#pragma once
// Runs the generator's driver headless on a test installation, the way the
// window does (show, choose, generate), and collects what the user would
// see: the written files, the log entries and the message boxes.
#include "frame/MessageSeam.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <vector>

namespace testsupport {

struct EntradaLog {
    QString arquivo;
    QString descricao;
    QString resolver;
    int registro = 0;
};

struct ResultadoGeracao {
    std::map<QString, QByteArray> arquivos;  // lower-case file name -> bytes
    std::vector<EntradaLog> log;
    std::vector<MessageRequest> mensagens;
    int errosIgnorados = 0;
};

// Generates the accounting group only (the global DM must exist) for an
// entity code and a month ("01" to "12") into a fresh folder.
ResultadoGeracao GeraContabil(int entidade, const QString &mes);

// Bytes of a file under tests/data/.
QByteArray DadoDeTeste(const QString &caminho);

} // namespace testsupport
