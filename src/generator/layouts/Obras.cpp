// Public works, their measurements and locations.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void OBRA(TGerador &) {}
void OBRAMEDICAO(TGerador &) {}
void OBRALOCALIZACAO(TGerador &) {}

const std::vector<const Registro *> &RegistrosObras()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
