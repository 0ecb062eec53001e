#include "generator/ArquivoREM.h"
#include "db/Win1252.h"
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// errno right after the failed call; Qt keeps it on the platforms that set it.
QString motivo(int erro, const QFile &f)
{
    switch (erro) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return QStringLiteral("disco cheio");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("acesso negado");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("pasta não encontrada");
    case EISDIR:
        return QStringLiteral("existe uma pasta com este nome");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("arquivo em uso por outro programa");
    default:
        return f.errorString();
    }
}

} // namespace

TArquivoREM::~TArquivoREM()
{
    if (m_aberto)
        m_file.close();
}

QString TArquivoREM::Mensagem(const QString &operacao, const QString &caminho, const QFile &f)
{
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3.").arg(operacao, caminho, motivo(errno, f));
}

void TArquivoREM::Abre(const QString &caminho)
{
    if (m_aberto)
        Fecha();
    m_caminho = caminho;
    m_file.setFileName(caminho);
    errno = 0;
    // Unbuffered: each line goes to the system in one write, the flush the
    // format asks for.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw EInOutError(Mensagem(QStringLiteral("criar"), caminho, m_file));
    m_aberto = true;
}

void TArquivoREM::GravaLinha(const QString &linha)
{
    if (!m_aberto)
        throw EInOutError(QStringLiteral("Arquivo não aberto: \"%1\".").arg(m_caminho));
    // Latin-1 letters are the same bytes in Windows-1252; the rest goes
    // through the code page's table. A C1 control (the five bytes the code
    // page leaves undefined are read as such) is a blank, as Ret writes it in
    // every field. The buffer is reused from line to line.
    const qsizetype n = linha.size();
    m_linha.resize(n + 2);
    char *out = m_linha.data();
    const QChar *in = linha.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            out[i] = char(c);
        else if (c < 0xA0)
            out[i] = ' ';
        else
            out[i] = win1252::encode(QString(in[i])).at(0);
    }
    out[n] = '\r';
    out[n + 1] = '\n';
    errno = 0;
    if (m_file.write(m_linha) != m_linha.size())
        throw EInOutError(Mensagem(QStringLiteral("gravar"), m_caminho, m_file));
}

void TArquivoREM::Fecha()
{
    if (!m_aberto)
        return;
    m_aberto = false;
    errno = 0;
    const bool ok = m_file.flush();
    const int erro = errno;
    m_file.close();
    if (!ok || m_file.error() != QFileDevice::NoError) {
        errno = erro;
        throw EInOutError(Mensagem(QStringLiteral("fechar"), m_caminho, m_file));
    }
}

int Quantaslin(const QString &NomeDoArquivo)
{
    QFile f(NomeDoArquivo);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(TArquivoREM::Mensagem(QStringLiteral("ler"), NomeDoArquivo, f));
    // Lines end at LF; a CR before it belongs to the line end.
    qint64 quebras = 0;
    qint64 primeiraLen = 0;      // bytes of the first line before its LF
    bool primeiraComCr = false;  // ... the last of them a CR
    bool restoNaoVazio = false;  // bytes after the last LF
    char buf[65536];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0)
            throw EInOutError(TArquivoREM::Mensagem(QStringLiteral("ler"), NomeDoArquivo, f));
        if (n == 0)
            break;
        qint64 i = 0;
        // The first line byte by byte, to tell an empty one.
        for (; quebras == 0 && i < n; ++i) {
            if (buf[i] == '\n') {
                if (primeiraLen == 1 && primeiraComCr)
                    primeiraLen = 0;
                ++quebras;
                restoNaoVazio = false;
            } else {
                restoNaoVazio = true;
                ++primeiraLen;
                primeiraComCr = buf[i] == '\r';
            }
        }
        // Then only the line feeds count.
        const char *p = buf + i;
        const char *const fim = buf + n;
        while (p < fim) {
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(fim - p)));
            if (!lf) {
                restoNaoVazio = true;
                break;
            }
            ++quebras;
            restoNaoVazio = false;
            p = lf + 1;
        }
    }
    const bool primeiraVazia = primeiraLen == 0;
    const qint64 linhas = quebras + (restoNaoVazio ? 1 : 0);
    if (linhas >= 2)
        return int(linhas);
    if (linhas == 1)
        return primeiraVazia ? 0 : 1;
    return 0;
}

QString TamanhoArquivo(const QString &caminho)
{
    const QFileInfo fi(caminho);
    if (!fi.exists())
        return QStringLiteral("1 Kb");
    const double kb = std::nearbyint(double(fi.size()) / 1024.0);
    return QString::number(qint64(kb)) + QStringLiteral(" Kb");
}
