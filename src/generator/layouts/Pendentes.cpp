// Layouts still to be written: each writes nothing until its own file replaces
// its line here.
#include "generator/layouts/Layouts.h"

// Every body in this file is empty, so running one of these layouts builds no query and writes no
// record. The unnamed TGerador parameter only keeps the same signature as the writers that call
// GravaLayout.
void EMPENHO(TGerador &) {}
void ESTORNOEMPENHO(TGerador &) {}
void LIQUIDACAO(TGerador &) {}
void ANULACAOLIQUIDACAO(TGerador &) {}
void NOTAFISCAL(TGerador &) {}
void CANCELAMENTONOTAFISCAL(TGerador &) {}
void LIQUIDACAONOTAFISCAL(TGerador &) {}
void PAGAMENTOMENSAL(TGerador &) {}
void ANULACAOPAGAMENTOMENSAL(TGerador &) {}
void RETENCAOEMPENHO(TGerador &) {}
void PAGAMENTORETENCAOEMPENHO(TGerador &) {}
void CONTRATO(TGerador &) {}
void ITEMADESAOATA(TGerador &) {}
void ADESAOATALICITACAO(TGerador &) {}
void LICITACAO(TGerador &) {}
void ITEMLICITACAO(TGerador &) {}
void LICITACAOHISTORICO(TGerador &) {}
void COTACAO(TGerador &) {}
void LICITACAODISPENSA(TGerador &) {}
void ITEMLICITACAODISPENSA(TGerador &) {}
void CERTIDAO(TGerador &) {}
void PARTICIPANTELICITACAO(TGerador &) {}
void CONTRATOEMPENHO(TGerador &) {}
void PUBLICACAO(TGerador &) {}
void ADESAOATAEMPENHO(TGerador &) {}
void LICITACAOEMPENHO(TGerador &) {}
void TRANSFERENCIAVOLUNTARIA(TGerador &) {}
void CONVENENTETV(TGerador &) {}
void CERTIDAOTV(TGerador &) {}
void TRANSFERENCIAVOLUNTARIAEMPENHO(TGerador &) {}
void OBRA(TGerador &) {}
void OBRAMEDICAO(TGerador &) {}
// Like every line above it, this returns at once and leaves the generator untouched.
void OBRALOCALIZACAO(TGerador &) {}
