#pragma once
// The layout writers, one per court layout, named after it, and the records
// of each family of layouts. A writer is registered in the run list
// (LayoutTable.cpp), which also names its file.
#include <vector>

class TGerador;
struct Registro;

// Every record of a family's file, for the checks of the record tables.
const std::vector<const Registro *> &RegistrosOrcamento();
const std::vector<const Registro *> &RegistrosContabil();
const std::vector<const Registro *> &RegistrosMovConDetalhe();
const std::vector<const Registro *> &RegistrosEmpenhos();
const std::vector<const Registro *> &RegistrosNotasFiscais();
const std::vector<const Registro *> &RegistrosPagamentos();
const std::vector<const Registro *> &RegistrosContratos();
const std::vector<const Registro *> &RegistrosLicitacoes();
const std::vector<const Registro *> &RegistrosTransferenciasVoluntarias();
const std::vector<const Registro *> &RegistrosObras();

// Budget group.
void ACAOGOVERNO(TGerador &G);
void PROGRAMATRABALHO(TGerador &G);
void DOTACAO(TGerador &G);
void MOVDOTMENSAL(TGerador &G);
void PREVISAORECEITA(TGerador &G);
// Accounting group.
void CONTAS(TGerador &G);
void MOVCONDETALHE(TGerador &G);
void MOVCONINICIAL(TGerador &G);
void MOVCONMENSAL(TGerador &G);
void MOVCONFINAL(TGerador &G);
// Budget-execution group.
void EMPENHO(TGerador &G);
void ESTORNOEMPENHO(TGerador &G);
void LIQUIDACAO(TGerador &G);
void ANULACAOLIQUIDACAO(TGerador &G);
void NOTAFISCAL(TGerador &G);
void CANCELAMENTONOTAFISCAL(TGerador &G);
void LIQUIDACAONOTAFISCAL(TGerador &G);
void PAGAMENTOMENSAL(TGerador &G);
void ANULACAOPAGAMENTOMENSAL(TGerador &G);
void RETENCAOEMPENHO(TGerador &G);
void PAGAMENTORETENCAOEMPENHO(TGerador &G);
void RECEITALANCADA(TGerador &G);
// Legal-acts group.
void CONTRATO(TGerador &G);
void ITEMADESAOATA(TGerador &G);
void ADESAOATALICITACAO(TGerador &G);
void LICITACAO(TGerador &G);
void ITEMLICITACAO(TGerador &G);
void LICITACAOHISTORICO(TGerador &G);
void COTACAO(TGerador &G);
void LICITACAODISPENSA(TGerador &G);
void ITEMLICITACAODISPENSA(TGerador &G);
void CERTIDAO(TGerador &G);
void PARTICIPANTELICITACAO(TGerador &G);
void CONTRATOEMPENHO(TGerador &G);
void PUBLICACAO(TGerador &G);
void ADESAOATAEMPENHO(TGerador &G);
void LICITACAOEMPENHO(TGerador &G);
void TRANSFERENCIAVOLUNTARIA(TGerador &G);
void CONVENENTETV(TGerador &G);
void CERTIDAOTV(TGerador &G);
void TRANSFERENCIAVOLUNTARIAEMPENHO(TGerador &G);
// Public-works group.
void OBRA(TGerador &G);
void OBRAMEDICAO(TGerador &G);
void OBRALOCALIZACAO(TGerador &G);
