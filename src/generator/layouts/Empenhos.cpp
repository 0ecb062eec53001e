// Commitments, their reversals, liquidations and their annulments.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void EMPENHO(TGerador &) {}
void ESTORNOEMPENHO(TGerador &) {}
void LIQUIDACAO(TGerador &) {}
void ANULACAOLIQUIDACAO(TGerador &) {}

const std::vector<const Registro *> &RegistrosEmpenhos()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
