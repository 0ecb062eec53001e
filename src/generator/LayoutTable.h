#pragma once
// The layout writers of a run, group by group, in the fixed order of the run.
#include "generator/UGerar.h"
#include <QString>
#include <vector>

struct LayoutEntry {
    enum Condicao {
        Sempre,
        AteAno2015,   // fiscal year as a number 2015 or less
        DesdeAno2016, // fiscal year as a number above 2015
        SoAno2014,    // fiscal year exactly "2014"
    };
    QString nome;
    LayoutWriter escritor;
    Condicao condicao = Sempre;
};

struct GrupoEntry {
    TGerador::Grupo grupo;
    QString tipoREM;
    std::vector<LayoutEntry> layouts;
};

const std::vector<GrupoEntry> &TabelaDeLayouts();

// Whether the run calls the entry in the fiscal year `Mexer`; EConvertError
// when a year test meets a year that is not a number.
bool LayoutNoAno(const LayoutEntry &e, const QString &Mexer);
