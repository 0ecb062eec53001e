// Tenders: items, history, quotations, dispensations, certificates, participants, publications and commitments.
// Not written yet: each writer leaves its file out of the run.
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

void LICITACAO(TGerador &) {}
void ITEMLICITACAO(TGerador &) {}
void LICITACAOHISTORICO(TGerador &) {}
void COTACAO(TGerador &) {}
void LICITACAODISPENSA(TGerador &) {}
void ITEMLICITACAODISPENSA(TGerador &) {}
void CERTIDAO(TGerador &) {}
void PARTICIPANTELICITACAO(TGerador &) {}
void PUBLICACAO(TGerador &) {}
void LICITACAOEMPENHO(TGerador &) {}

const std::vector<const Registro *> &RegistrosLicitacoes()
{
    static const std::vector<const Registro *> registros;
    return registros;
}
