#pragma once
// Interfaces of the chart-of-accounts (PCASP) rules. Objects behind them are
// held by shared ownership and freed with the last reference.
#include "db/DataSet.h"
#include "db/Value.h"
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Accounting rule of an expense economic category.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString contaDebito() const = 0;
    virtual QString filtroDebito() const = 0;
    virtual QString contaCredito() const = 0;
    virtual QString filtroCredito() const = 0;
    virtual void setContaDebito(const QString &value) = 0;
    virtual void setContaCredito(const QString &value) = 0;
    virtual void setFiltroDebito(const QString &value) = 0;
    virtual void setFiltroCredito(const QString &value) = 0;
};

// Accounting rule of a revenue code (V: variation columns, C: competence columns).
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString CONTA_BALCO_PATRIM_V() const = 0;
    virtual QString CONTA_BALCO_PATRIM_C() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_C() const = 0;
    virtual void setContaBALCO_PATRIM_V(const QString &value) = 0;
    virtual void setContaBALCO_PATRIM_C(const QString &value) = 0;
    virtual void setFiltroBALCO_PATRIM_V(const QString &value) = 0;
    virtual void setFiltroBALCO_PATRIM_C(const QString &value) = 0;
};

// The rules' way to the two databases. Each call returns the whole result in
// a dataset of the caller's own; values are bound to the '?' of the text.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // The chart-of-accounts database ("TCE_PCASP.FDB").
    virtual std::unique_ptr<db::DataSet> getData(const QString &sql,
                                                 const std::vector<db::Value> &params = {}) = 0;
    // The accounting database of the fiscal year.
    virtual std::unique_ptr<db::DataSet> getDataZORV(const QString &sql,
                                                     const std::vector<db::Value> &params = {}) = 0;
};

// The chart-of-accounts rules of the client's state and fiscal year.
class IPCASP {
public:
    virtual ~IPCASP() = default;
    virtual std::shared_ptr<IPCASPDespesaResult> getFiltroDespesa(const QString &catec) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> getFiltroReceita(const QString &codre) = 0;
    virtual bool getEstadoUtilizaPcasp() = 0;
    virtual bool getEstadoUtilizaSubdesdobro() = 0;
    virtual bool getEstadoUtilizaPlanoPadrao() = 0;
    virtual QString getReceitaUFPadrao() = 0;
    virtual QString getDespesaUFPadrao() = 0;
    virtual QString getPlanoUFPadrao() = 0;
    virtual bool getNovoEmentarioReceita() = 0;
    virtual int getNivelReceita() = 0;
    virtual QString getMascaraReceita() = 0;
    virtual int getSubdesdobroLength(const QString &uf) = 0;
    virtual QString getPlanoRP_Virada(const QString &balco) = 0;
    // The current-account detail of a kind: "A" gives the column names
    // (QStringList), "S" the select-list fragment, "G" the group-by fragment
    // (QString); an invalid QVariant when there is no such row.
    virtual QVariant getCampos_ContaCorrente(int ContaCorrente, const QString &tipo) = 0;
    // The stored content of an auxiliary file; a null QVariant without one.
    virtual QVariant getArqAux(const QString &Arquivo) = 0;
};
