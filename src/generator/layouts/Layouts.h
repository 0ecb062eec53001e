#pragma once
// The layout writers, one per court layout, named after it. Each follows the
// frame of TGerador: ArqREM, Cria_Arquivo, SQL, a line per row, Fechar_Arquivo.
class TGerador;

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
