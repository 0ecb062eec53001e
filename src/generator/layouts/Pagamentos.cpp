// Payments of the month, their annulments and the withholdings of the commitments.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void PAGAMENTOMENSAL(TGerador &) {}
void ANULACAOPAGAMENTOMENSAL(TGerador &) {}
void RETENCAOEMPENHO(TGerador &) {}
void PAGAMENTORETENCAOEMPENHO(TGerador &) {}

const std::vector<const Registro *> &RegistrosPagamentos()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
