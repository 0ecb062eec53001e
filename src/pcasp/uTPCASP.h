#pragma once
// The chart-of-accounts (PCASP) rules of the client's state and fiscal year.
#include "pcasp/uIPCASP.h"
#include <QString>
#include <array>
#include <memory>

// Brazil's federative units, in alphabetical order of the code.
enum TPCASPUF {
    ufAC, ufAL, ufAM, ufAP, ufBA, ufCE, ufDF, ufES, ufGO, ufMA, ufMG, ufMS, ufMT, ufPA,
    ufPB, ufPE, ufPI, ufPR, ufRJ, ufRN, ufRO, ufRR, ufRS, ufSC, ufSE, ufSP, ufTO
};
constexpr int TPCASPUFCount = 27;

// The state of a two-letter code, letter case ignored. A text that is no
// state code raises Exception.
TPCASPUF StringToUF(const QString &value);
// The 27 codes in the order of TPCASPUF.
const std::array<QString, TPCASPUFCount> &UFStrings();

// Leading characters of a revenue code (dots removed) that select its rule.
extern const std::array<int, TPCASPUFCount> TPCASPCodre;
// Default expense sub-item suffix.
extern const std::array<const char *, TPCASPUFCount> TPCASPSubdesdobroDespesa;

// An expense economic category split into its parts.
class TCatec {
public:
    explicit TCatec(const QString &value = QString());
    void setCatec(const QString &value);
    QString ToString() const;            // dotted
    QString ToString(TPCASPUF uf) const; // undotted, with the sub-item suffix

    QString categoria;
    QString grupo;
    QString modalidade;
    QString elemento;
    QString desdobro;
    QString subdesdobro;
};

// A revenue code.
class TCodre {
public:
    explicit TCodre(const QString &value);
    QString ToString(TPCASPUF uf) const;

    QString codre;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString contaDebito() const override { return FContaDebito; }
    QString filtroDebito() const override { return FFiltroDebito; }
    QString contaCredito() const override { return FContaCredito; }
    QString filtroCredito() const override { return FFiltroCredito; }
    void setContaDebito(const QString &value) override { FContaDebito = value; }
    void setContaCredito(const QString &value) override { FContaCredito = value; }
    void setFiltroDebito(const QString &value) override { FFiltroDebito = value; }
    void setFiltroCredito(const QString &value) override { FFiltroCredito = value; }

private:
    QString FFiltroCredito;
    QString FFiltroDebito;
    QString FContaCredito;
    QString FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString CONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString CONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void setContaBALCO_PATRIM_V(const QString &value) override { FCONTA_BALCO_PATRIM_V = value; }
    void setContaBALCO_PATRIM_C(const QString &value) override { FCONTA_BALCO_PATRIM_C = value; }
    void setFiltroBALCO_PATRIM_V(const QString &value) override { FFILTRO_BALCO_PATRIM_V = value; }
    void setFiltroBALCO_PATRIM_C(const QString &value) override { FFILTRO_BALCO_PATRIM_C = value; }

private:
    QString FCONTA_BALCO_PATRIM_V;
    QString FFILTRO_BALCO_PATRIM_V;
    QString FCONTA_BALCO_PATRIM_C;
    QString FFILTRO_BALCO_PATRIM_C;
};

class TPCASP : public IPCASP {
public:
    // Reads the client's PCASP flag from the accounting database, then the
    // state's standard-table flags from the chart-of-accounts database.
    TPCASP(const QString &estado, const QString &exercicio,
           std::shared_ptr<IPCASPDataAccess> dataAccess);
    ~TPCASP() override;

    static std::shared_ptr<IPCASP> Create(const QString &estado, const QString &exercicio,
                                          std::shared_ptr<IPCASPDataAccess> dataAccess);

    std::shared_ptr<IPCASPDespesaResult> getFiltroDespesa(const QString &catec) override;
    std::shared_ptr<IPCASPReceitaResult> getFiltroReceita(const QString &codre) override;
    bool getEstadoUtilizaPcasp() override;
    bool getEstadoUtilizaSubdesdobro() override;
    bool getEstadoUtilizaPlanoPadrao() override;
    QString getReceitaUFPadrao() override;
    QString getDespesaUFPadrao() override;
    QString getPlanoUFPadrao() override;
    bool getNovoEmentarioReceita() override;
    int getNivelReceita() override;
    QString getMascaraReceita() override;
    int getSubdesdobroLength(const QString &uf) override;
    QString getPlanoRP_Virada(const QString &balco) override;
    QVariant getCampos_ContaCorrente(int ContaCorrente, const QString &tipo) override;
    QVariant getArqAux(const QString &Arquivo) override;

private:
    QVariant getCampos_ContaCorrenteMT(int ContaCorrente, const QString &tipo);
    QVariant getCampos_ContaCorrentePI(int ContaCorrente, const QString &tipo);

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    QString FEstado;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = true;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
};
