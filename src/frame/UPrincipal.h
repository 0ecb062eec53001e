#pragma once
// What the main window does without widgets: its caption, the start-up checks
// of its show handler, the numbering of contract amendments and the loading
// of the last validation log. The window supplies the few things that need
// it (status panes, its groups, closing itself, the wait window).
#include <QString>
#include <functional>
#include <memory>

// The wait window as the amendment numbering drives it. Destroying it closes
// and frees the window.
class IAguarde {
public:
    virtual ~IAguarde() = default;
    // Shows it (not modal) with its two texts, repaints it at once and sets
    // the progress bar's total number of parts.
    virtual void Inicia(const QString &aviso, const QString &titulo, int totalPartes) = 0;
    // Advances the progress bar by one part.
    virtual void Avanca() = 0;
};
using AguardeFactory = std::function<std::unique_ptr<IAguarde>()>;

struct PrincipalView {
    // Panes `Cliente`, `Exercicio` and `Versao` of the status bar.
    std::function<void(const QString &cliente, const QString &exercicio, const QString &versao)> status;
    // Both menu groups collapsed.
    std::function<void()> fechaGrupos;
    // Closes the main window; closing it requests the end of the program.
    std::function<void()> fechaJanela;
    AguardeFactory criaAguarde;
};

// The revenue-code list that the checks and the revenue windows read.
extern const QString kListaReceitasTCE;   // "QX_RECEITAS_2015.xml"
// Table definitions older than this end the program.
constexpr int kVersaoMinima = 7245;

// Caption of the main window: the module's name and version when the sibling
// executable "LUMEQ2015.exe" lies in the program folder, else empty.
QString CaptionPrincipal();

// The show handler's checks, in order. Every step runs, also after one that
// asked for the end of the program; a database error leaves at its step.
void PrincipalFormShow(const PrincipalView &view);

// Numbers the contract amendments without a sequence number, in date order
// within each contract and term, after the numbers already given.
void SEQTERMO_CONTRATOSADITAMENTO(const AguardeFactory &criaAguarde);

// The log button: loads "LOG_ERROS.XML" of the program folder into DM.CdsLog
// and prints it; a missing or empty log gets its message. A file that is not
// a valid log raises.
void AbreLogErros();
