// Invoices, their cancellations and the invoices of the liquidations.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void NOTAFISCAL(TGerador &) {}
void CANCELAMENTONOTAFISCAL(TGerador &) {}
void LIQUIDACAONOTAFISCAL(TGerador &) {}

const std::vector<const Registro *> &RegistrosNotasFiscais()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
