/*
 * Drives one generation through the generator window, following the argument rules described in
 * the header. Options are parsed first, and bad ones return 2 before anything else is touched.
 * Next, the message-box and folder-dialog seams are replaced, the program folder is set, and the
 * global data module is created; the window opens only after all of that. The form's entity,
 * month, output folder, groups and layout checks are then set from the options, and a click on Ok
 * starts the run. The file list is printed once the click returns. Costuras restores the seams and
 * clears the program folder on every return path.
 */
#include "harness/GenerationHarness.h"
#include "BaseDados.h"
#include "Localizacao.h"
#include "MessageSeam.h"
#include "generator/ui/FrmGerar.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {

// Each box must print as a single line, so CR and LF become the two-character escapes; for example
// "A\r\nB" prints as "A\r\nB" with the slashes literal.
QString umaLinha(QString t)
{
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return t;
}

// A month of 0 means no month was given. A cancelarApos of -1 means the run is never cancelled.
// Without --groups, all five groups stay checked.
struct Opcoes {
    QString programDir;
    QString entidade;
    int mes = 0;
    QString saida;
    QStringList grupos{QStringLiteral("orc"), QStringLiteral("cont"), QStringLiteral("exec"), QStringLiteral("jur"),
                       QStringLiteral("obras")};
    QStringList desmarcar;
    qint64 cancelarApos = -1;
};

// Every option takes a value, and the missing-value check comes before the name is matched. So a
// lone trailing word, even an unknown one, is reported as "falta o valor de". If an option is
// repeated, the later value wins.
bool le(const QStringList &args, Opcoes &o, QString &erro)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (i + 1 >= args.size()) {
            erro = QStringLiteral("falta o valor de ") + a;
            return false;
        }
        const QString v = args[++i];
        if (a == QLatin1String("--program-dir"))
            o.programDir = v;
        else if (a == QLatin1String("--entity"))
            o.entidade = v;
        else if (a == QLatin1String("--month")) {
            bool ok = false;
            o.mes = v.toInt(&ok);
            if (!ok || o.mes < 1 || o.mes > 12) {
                erro = QStringLiteral("mês inválido: ") + v;
                return false;
            }
        } else if (a == QLatin1String("--out"))
            o.saida = v;
        else if (a == QLatin1String("--groups"))
            o.grupos = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--uncheck"))
            o.desmarcar = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--cancel-after-lines")) {
            bool ok = false;
            o.cancelarApos = v.toLongLong(&ok);
            if (!ok || o.cancelarApos < 1) {
                erro = QStringLiteral("número de linhas inválido: ") + v;
                return false;
            }
        } else {
            erro = QStringLiteral("opção desconhecida: ") + a;
            return false;
        }
    }
    // Program folder, entity, month and output folder are required; groups, unchecked layouts and
    // cancellation are optional.
    if (o.programDir.isEmpty() || o.entidade.isEmpty() || o.mes == 0 || o.saida.isEmpty()) {
        erro = QStringLiteral("uso: generation-harness --program-dir DIR --entity CODE --month MM --out DIR "
                              "[--groups orc,cont,exec,jur,obras] [--uncheck NAME,...] [--cancel-after-lines N]");
        return false;
    }
    return true;
}

// Restores the seams the harness replaced, also on an early return.
struct Costuras {
    // These fields hold the handler and dialog that were installed before the harness replaced
    // them.
    MessageHandler mensagens;
    TFrmGerar::DialogoPasta dialogo;
    ~Costuras()
    {
        SetMessageHandler(std::move(mensagens));
        TFrmGerar::SetDialogoPasta(std::move(dialogo));
        SetProgramDir(QString());
    }
};

} // namespace

int RunGenerationHarness(const QStringList &args, QTextStream &out, QTextStream &err,
                         const std::function<void(TFrmGerar &)> &prepara)
{
    Opcoes o;
    QString erro;
    if (!le(args, o, erro)) {
        err << erro << Qt::endl;
        return 2;
    }

    // Costuras is declared before the data module, so the data module is destroyed before the
    // seams are restored.
    Costuras costuras;
    costuras.mensagens = SetMessageHandler([&out](const MessageRequest &r) {
        out << "box: " << umaLinha(r.caption) << " | " << umaLinha(r.text) << Qt::endl;
        return r.defaultButton;
    });
    // The folder dialog is not a message box: it is cancelled.
    costuras.dialogo = TFrmGerar::SetDialogoPasta([](QWidget *, QString &) { return false; });
    SetProgramDir(o.programDir);

    // DM must point at the module before DataModuleCreate and before the window opens. It is
    // cleared further down, before the unique_ptr destroys the module.
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    dm->DataModuleCreate();

    int resultado = 2;
    {
        QMdiArea area;
        area.resize(1200, 800);
        area.show();
        QPointer<TFrmGerar> frm = TFrmGerar::Abrir(&area);
        QCoreApplication::processEvents();
        if (prepara)
            prepara(*frm);

        int entidade = -1;
        // An entity is compared by its numeric value, so "007" matches an item whose code is "7".
        // A non-numeric option becomes "0". Items whose code cannot be read throw and are skipped,
        // and the first match wins.
        for (int i = 0; i < frm->Cbent->count() && entidade < 0; ++i) {
            try {
                if (TGerador::CodigoEntidade(frm->Cbent->itemText(i)) == QString::number(o.entidade.toLongLong()))
                    entidade = i;
            } catch (const std::exception &) {
            }
        }
        const struct {
            const char *nome;
            QCheckBox *box;
        } grupos[] = {{"orc", frm->CkOrcam}, {"cont", frm->CkContab}, {"exec", frm->CkExecucao},
                      {"jur", frm->CkJurid}, {"obras", frm->CkObras}};
        // Every requested group must be one of the five names. Only the last unknown one is
        // reported.
        for (const QString &g : o.grupos) {
            if (std::none_of(std::begin(grupos), std::end(grupos),
                             [&](const auto &x) { return g == QLatin1String(x.nome); }))
                erro = QStringLiteral("grupo desconhecido: ") + g;
        }
        if (entidade < 0)
            erro = QStringLiteral("entidade não encontrada: ") + o.entidade;

        // The form is changed only when all options resolved. The month combo is zero-based, so
        // month 3 selects index 2. Groups left out of the list are unchecked.
        if (erro.isEmpty()) {
            frm->Cbent->setCurrentIndex(entidade);
            frm->CbMes->setCurrentIndex(o.mes - 1);
            frm->EdPasta->setText(o.saida);
            for (const auto &g : grupos)
                g.box->setChecked(o.grupos.contains(QLatin1String(g.nome)));
            for (const QString &nome : o.desmarcar) {
                // MatchFixedString compares the whole item text, ignoring case. A name matching
                // several items unchecks all of them; a name matching none is an error.
                const auto itens = frm->CheckREM->findItems(nome, Qt::MatchFixedString);
                if (itens.isEmpty())
                    erro = QStringLiteral("layout não está na lista: ") + nome;
                for (QListWidgetItem *item : itens)
                    item->setCheckState(Qt::Unchecked);
            }
        }
        // On any error, resultado stays 2 and the window is never clicked.
        if (!erro.isEmpty()) {
            err << erro << Qt::endl;
        } else {
            if (o.cancelarApos > 0) {
                const qint64 n = o.cancelarApos;
                // The callback captures the QPointer, so it does nothing once the window is gone.
                // It fires only on the exact line count, and only while the run is still going.
                frm->Gerador().AposGravarLinha = [frm, n](TGerador &g) {
                    // Pressed right after the line, as if the user's click
                    // came in with the next message pump.
                    if (g.LinhasGravadas == n && frm && frm->EmExecucao())
                        frm->BtnCancel->click();
                };
            }
            frm->BtnOk->click();

            for (int i = 0; i < frm->LstArqs->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = frm->LstArqs->topLevelItem(i);
                // Columns 0, 3, 5 and 6, plus the integer kept under UserRole in column 0, give
                // NAME, LINES, SIZE, STATUS and IMAGE.
                out << "file: " << item->text(0) << " | " << item->text(3) << " | " << item->text(5) << " | "
                    << item->text(6) << " | " << item->data(0, Qt::UserRole).toInt() << Qt::endl;
            }
            out << "errors: " << frm->Gerador().ErrosGeral << Qt::endl;
            resultado = frm->ExecucaoFalhou() ? 1 : 0;
            // Clearing the callback keeps the generator from holding a pointer to a window that is
            // about to be deleted.
            frm->Gerador().AposGravarLinha = nullptr;
        }
        // The QPointer is null if the window was already destroyed, so it is not deleted twice.
        if (frm)
            delete frm;
    }
    DM = nullptr;
    dm.reset();
    return resultado;
}
