#pragma once
// The remittance file being written: one line per record, each ended by CR LF
// and flushed at once, so that a line already written survives a run that ends
// later with an error. Text is written in Windows-1252.
#include "db/Exceptions.h"
#include <QFile>
#include <QString>

// A file that could not be created, written or read.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EInOutError"; }
};

class TArquivoREM {
public:
    TArquivoREM() = default;
    ~TArquivoREM();
    TArquivoREM(const TArquivoREM &) = delete;
    TArquivoREM &operator=(const TArquivoREM &) = delete;

    // Creates or empties the file; EInOutError when it cannot be opened.
    void Abre(const QString &caminho);
    bool Aberto() const { return m_aberto; }
    const QString &Caminho() const { return m_caminho; }
    // Writes the line (a C1 control as a blank), CR LF and flushes;
    // EInOutError on failure.
    void GravaLinha(const QString &linha);
    // EInOutError when the last bytes cannot be written; closed in any case.
    void Fecha();

    // Portuguese text for a failed operation on the file.
    static QString Mensagem(const QString &operacao, const QString &caminho, const QFile &f);

private:
    QFile m_file;
    QString m_caminho;
    QByteArray m_linha;
    bool m_aberto = false;
};

// Lines of a text file as the accounting product counts them: a line ends at
// a line feed; an empty file counts 0, and so does one holding a single empty
// line. EInOutError when the file cannot be read.
int Quantaslin(const QString &NomeDoArquivo);

// The file's size in kilobytes rounded half to even, followed by " Kb";
// "1 Kb" when the file is not found.
QString TamanhoArquivo(const QString &caminho);
