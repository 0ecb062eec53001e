// Voluntary transfers: agreements, partners, certificates and commitments.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void TRANSFERENCIAVOLUNTARIA(TGerador &) {}
void CONVENENTETV(TGerador &) {}
void CERTIDAOTV(TGerador &) {}
void TRANSFERENCIAVOLUNTARIAEMPENHO(TGerador &) {}

const std::vector<const Registro *> &RegistrosTransferenciasVoluntarias()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
