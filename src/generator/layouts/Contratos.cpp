// Contracts, amendments and the price-registration records.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void CONTRATO(TGerador &) {}
void ITEMADESAOATA(TGerador &) {}
void ADESAOATALICITACAO(TGerador &) {}
void CONTRATOEMPENHO(TGerador &) {}
void ADESAOATAEMPENHO(TGerador &) {}

const std::vector<const Registro *> &RegistrosContratos()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
