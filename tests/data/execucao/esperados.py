#!/usr/bin/env python3
"""Writes the expected files of the budget-execution layouts for the rows of
tests/sql/execucao_casos.sql, field by field from the court's record tables.
The rows below are worked out by hand from the fixture; their order is the
order in which the database returns them. Run from this folder."""
import os

def sem_controle(v):
    """The formatter writes every control character (codes 0-31 and 127) as a blank, whatever the kind."""
    return ''.join(' ' if ord(c) < 32 or ord(c) == 127 else c for c in v)

def N(v, w):
    s = sem_controle('' if v is None else str(v))
    for c in ' ./xX-':
        s = s.replace(c, '')
    return s[:w].rjust(w, '0')

FOLD = {}
for plain, accented in (('A', 'ÀÁÂÃÄ'), ('a', 'àáâãä'), ('C', 'Ç'), ('c', 'ç'), ('E', 'ÈÉÊË'), ('e', 'èéêë'),
                        ('I', 'ÌÍÎÏ'), ('i', 'ìíîï'), ('N', 'Ñ'), ('n', 'ñ'), ('O', 'ÒÓÔÕÖ'), ('o', 'òóôõö'),
                        ('U', 'ÙÚÛÜ'), ('u', 'ùúûü')):
    for ch in accented:
        FOLD[ch] = plain
FOLD.update({'\n': ' ', '\r': ' ', '&': ' ', '\\': '/'})

def C(v, w):
    s = ''.join(FOLD.get(ch, ch) for ch in sem_controle('' if v is None else v))
    return s.ljust(w)[:w]

def S(v, w):
    return sem_controle('' if v is None else v).ljust(w)[:w]

def D(v, w=8):
    return '00000000' if not v else v.replace('-', '')

def V(v, w):
    from decimal import Decimal, ROUND_HALF_UP
    d = Decimal(v or '0').quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
    t = '%.2f' % abs(d)
    t = t.rjust(w, '0')
    return ('-' + t[1:]) if d < 0 else t

def F(v, w):  # a fixed text, written as it stands
    assert len(v) == w
    return v

def linha(registro, tamanho, valores):
    assert len(registro) == len(valores), (len(registro), len(valores))
    inicio, partes = 1, []
    for (num, ini, larg, tipo), v in zip(registro, valores):
        assert ini == inicio, (num, ini, inicio)
        campo = tipo(v, larg)
        assert len(campo) == larg, (num, campo)
        partes.append(campo)
        inicio += larg
    l = ''.join(partes)
    assert len(l) == tamanho
    return l

def grava(pasta, nome, linhas):
    os.makedirs(pasta, exist_ok=True)
    with open(os.path.join(pasta, nome), 'wb') as f:
        for l in linhas:
            f.write(l.encode('cp1252') + b'\r\n')

# ------------------------------------------------------------------ records

EMPENHO = [(1, 1, 3, N), (2, 4, 4, N), (3, 8, 6, N), (4, 14, 10, S), (5, 24, 1, N), (6, 25, 1, N), (7, 26, 2, N),
           (8, 28, 2, N), (9, 30, 10, N), (10, 40, 7, N), (11, 47, 10, S), (12, 57, 4, N), (13, 61, 16, V),
           (14, 77, 640, C), (15, 717, 1, N), (16, 718, 8, D), (17, 726, 18, S), (18, 744, 16, S), (19, 760, 8, S),
           (20, 768, 1, N), (21, 769, 50, C), (22, 819, 14, N), (23, 833, 34, S), (24, 867, 16, S), (25, 883, 33, S),
           (26, 916, 1, N), (27, 917, 1, N), (28, 918, 16, S), (29, 934, 4, N), (30, 938, 2, N), (31, 940, 2, N),
           (32, 942, 150, C), (33, 1092, 1, N), (34, 1093, 1, N), (35, 1094, 1, N), (36, 1095, 1, N)]
ESTORNOEMPENHO = [(1, 1, 5, F), (2, 6, 4, N), (3, 10, 6, N), (4, 16, 10, S), (5, 26, 6, N), (6, 32, 8, D),
                  (7, 40, 16, V), (8, 56, 120, S), (9, 176, 1, S)]
LIQUIDACAO = [(1, 1, 5, F), (2, 6, 4, N), (3, 10, 6, N), (4, 16, 10, S), (5, 26, 8, D), (6, 34, 16, V),
              (7, 50, 1, N), (8, 51, 8, S), (9, 59, 5, N)]
ANULACAOLIQUIDACAO = [(1, 1, 4, N), (2, 5, 6, N), (3, 11, 10, S), (4, 21, 5, N), (5, 26, 8, D), (6, 34, 16, V),
                      (7, 50, 5, N)]
NOTAFISCAL = [(1, 1, 6, N), (2, 7, 20, N), (3, 27, 8, N), (4, 35, 8, D), (5, 43, 1, N), (6, 44, 14, N),
              (7, 58, 120, S), (8, 178, 30, N), (9, 208, 30, S), (10, 238, 30, S), (11, 268, 2, S), (12, 270, 3, N),
              (13, 273, 44, S), (14, 317, 60, S), (15, 377, 16, V), (16, 393, 16, V), (17, 409, 16, V),
              (18, 425, 3, N), (19, 428, 6, N)]
CANCELAMENTONOTAFISCAL = [(1, 1, 6, N), (2, 7, 20, N), (3, 27, 8, N), (4, 35, 8, D), (5, 43, 1, N), (6, 44, 14, N),
                          (7, 58, 3, N), (8, 61, 8, D), (9, 69, 120, S), (10, 189, 6, N)]
LIQUIDACAONOTAFISCAL = [(1, 1, 20, N), (2, 21, 8, N), (3, 29, 8, D), (4, 37, 6, N), (5, 43, 4, N), (6, 47, 10, S),
                        (7, 57, 5, N), (8, 62, 1, N), (9, 63, 14, N), (10, 77, 3, N), (11, 80, 6, N)]
PAGAMENTOMENSAL = [(1, 1, 5, N), (2, 6, 4, N), (3, 10, 6, N), (4, 16, 10, S), (5, 26, 16, V), (6, 42, 8, D),
                   (7, 50, 4, N), (8, 54, 6, N), (9, 60, 10, S), (10, 70, 4, N), (11, 74, 6, N), (12, 80, 10, S),
                   (13, 90, 4, N), (14, 94, 6, N), (15, 100, 10, S), (16, 110, 4, N), (17, 114, 6, N),
                   (18, 120, 10, S), (19, 130, 8, D), (20, 138, 8, D), (21, 146, 5, N), (22, 151, 5, N)]
ANULACAOPAGAMENTOMENSAL = [(1, 1, 4, N), (2, 5, 6, N), (3, 11, 10, S), (4, 21, 5, N), (5, 26, 5, N), (6, 31, 5, N),
                           (7, 36, 16, V), (8, 52, 8, D), (9, 60, 2, S)]
RETENCAOEMPENHO = [(1, 1, 5, F), (2, 6, 4, N), (3, 10, 6, N), (4, 16, 10, S), (5, 26, 4, N), (6, 30, 34, S),
                   (7, 64, 16, V), (8, 80, 8, D), (9, 88, 5, N), (10, 93, 5, N)]
PAGAMENTORETENCAOEMPENHO = RETENCAOEMPENHO + [(11, 98, 3, S)]

# ------------------------------------------------------------------ rows

CONSTRUTORA = ('2', 'CONSTRUTORA ÁGUA & CIA LTDA', '11.222.333/0001-81')
JOSE = ('1', 'JOSÉ DA SILVA', '529.982.247-25')
ASSOCIACAO = ('3', 'ASSOCIAÇÃO BENEFICENTE', None)
COMBUSTIVEIS = 'MATERIAL DE CONSUMO - COMBUSTÍVEIS'
SERVICOS = 'SERVIÇOS TÉCNICOS PROFISSIONAIS'

def empenho(subf, unidade, numero, cat, gru, mod, ele, fon, projativ, vadem, histo, tipo, data, forn, tipo_pa,
            programa, desdobro, funcao, nome_desd, folha, dtv, dl, dc):
    return [subf, '2017', unidade, numero, cat, gru, mod, ele, fon, projativ, None, None, vadem, histo, tipo, data,
            None, None, None, forn[0], forn[1], forn[2], None, None, None, tipo_pa, 'S', None, programa, desdobro,
            funcao, nome_desd, folha, dtv, dl, dc]

FICHA1 = dict(subf='361', unidade='020100', fon='01.100.0000', projativ='2.001', tipo_pa='2', programa='0002',
              funcao='12')
FICHA2 = dict(subf='122', unidade='020200', fon='   ', projativ='2.002', tipo_pa='1', programa='0003', funcao='04')

empenhos = [
    empenho(numero='2017/1', cat='3', gru='3', mod='90', ele='30', vadem='1500.50',
            histo='AQUISIÇÃO DE MATERIAL DE LIMPEZA & HIGIENE\r\nPARA AS ESCOLAS\\CRECHES', tipo='1',
            data='2017-03-02', forn=CONSTRUTORA, desdobro='01', nome_desd=COMBUSTIVEIS, folha='N', dtv='1', dl='2',
            dc='1', **FICHA1),
    empenho(numero='4', cat='3', gru='3', mod='90', ele='30', vadem='10', histo='COMPLEMENTO', tipo='2',
            data='2017-03-05', forn=JOSE, desdobro=None, nome_desd=None, folha='N', dtv='3', dl='1', dc='2', **FICHA1),
    empenho(numero='5', cat='3', gru='3', mod='90', ele='30', vadem='20', histo=None, tipo=None,
            data='2017-03-06', forn=JOSE, desdobro=None, nome_desd=None, folha='N', dtv='3', dl='1', dc='2', **FICHA1),
    empenho(numero='6', cat='3', gru='3', mod='90', ele='39', vadem='30', histo='SERVIÇOS', tipo='1',
            data='2017-03-07', forn=CONSTRUTORA, desdobro='05', nome_desd=SERVICOS, folha='N', dtv='3', dl='1',
            dc='1', **FICHA1),
    empenho(numero='7', cat='3', gru='3', mod='90', ele='30', vadem='40', histo=None, tipo='1',
            data='2017-03-08', forn=JOSE, desdobro=None, nome_desd=None, folha='N', dtv='3', dl='1', dc='2', **FICHA1),
    empenho(numero='8', cat='3', gru='3', mod='90', ele='30', vadem='50', histo=None, tipo=None,
            data='2017-03-09', forn=JOSE, desdobro=None, nome_desd=None, folha='N', dtv='3', dl='1', dc='2', **FICHA1),
    empenho(numero='2', cat='3', gru='3', mod='90', ele='39', vadem='800', histo='FOLHA DE PAGAMENTO', tipo='2',
            data='2017-03-03', forn=JOSE, desdobro='05', nome_desd=SERVICOS, folha='S', dtv='1', dl='3', dc='3',
            **FICHA2),
    empenho(numero='3', cat='3', gru='3', mod='50', ele='43', vadem='99.99', histo=None, tipo='3',
            data='2017-03-04', forn=ASSOCIACAO, desdobro=None, nome_desd=None, folha='N', dtv='2', dl='3', dc='2',
            **FICHA2),
]

MOTIVO_21 = ('ANULAÇÃO POR DESISTÊNCIA\r\nO FORNECEDOR NÃO ENTREGOU O MATERIAL NO PRAZO CONTRATADO E A '
             'ADMINISTRAÇÃO DECIDIU ANULAR O SALDO RESTANTE DO EMPENHO')[:120]
estornos = [
    ['00000', '2017', '020100', '2017/1', '20', '2017-03-20', '100.00', 'ESTORNO PARCIAL DO EMPENHO', 'S'],
    ['00000', '2017', '020100', '21', '21', '2017-03-21', '5.50', MOTIVO_21, 'N'],
    ['00000', '2017', '020200', '2', '22', '2017-03-22', '30.00', None, 'N'],
]

liquidacoes = [
    ['00000', '2016', '020300', '2016/14', '2017-03-12', '45.00', '1', None, '1'],
    ['00000', '2017', '020100', '12', '2017-03-07', '500.00', '2', None, '1'],
    ['00000', '2017', '020100', '16', '2017-03-09', '12.34', '1', None, '1'],
    ['00000', '2017', '020101', '13', '2017-03-11', '60.00', '1', None, '1'],
    ['00000', '2017', '020101', '2017/1', '2017-03-05', '1000.25', '1', None, '1'],
    ['00000', '2017', '020101', '2017/1', '2017-03-10', '200.00', '1', None, '2'],
    ['00000', '2017', '020101', '6', '2017-03-06', '30.00', '1', None, '1'],
]

anulacoes = [
    ['2017', '020101', '2017/1', None, '2017-03-15', '150.00', '3'],
    ['2017', '020101', '6', '4', '2017-03-16', '10.00', '2'],
    ['2017', '020101', '6', '5', '2017-03-16', '10.00', '2'],
]

CHAVE_NFE = '35170311222333000181550010000001231000001234'
def nota(unidade, numero, serie, data, forn, inest, inscr, cidade, uf, chave, estadual, municipal, bruto, desconto,
         valor, tipo_nota):
    return [unidade, numero, serie, data, forn[0], forn[2], forn[1], inest, inscr, cidade, uf, chave, estadual,
            municipal, bruto, desconto, valor, tipo_nota, '201703']

CONSTRUTORA_CAD = ('123.456.789.110', '44.55-6', 'SÃO JOÃO', 'QX')
JOSE_CAD = (None, None, 'SÃO JOÃO', 'QX')
notas = [
    nota('020101', '000123', 'A-1', '2017-03-09', CONSTRUTORA, *CONSTRUTORA_CAD, '1', CHAVE_NFE, 'MUN-77', '210.00',
         '10.00', '200.00', '1'),
    nota('020101', '55', None, '2017-03-11', CONSTRUTORA, *CONSTRUTORA_CAD, '3', None, None, '60.00', '0', '60.00',
         '1'),
    nota('020300', '56', '2', '2017-03-12', JOSE, *JOSE_CAD, '2', None, '   ', '45.00', '0', '45.00', '2'),
    nota('020101', '7788', '1', '2017-02-20', CONSTRUTORA, *CONSTRUTORA_CAD, '2', None, 'ABC123', '30.00', None,
         '30.00', '2'),
    nota('020100', '91', '1', '2017-03-07', CONSTRUTORA, *CONSTRUTORA_CAD, '3', None, None, '500.00', '0', '500.00',
         '2'),
]

cancelamentos = [
    ['020101', '7789', '1', '2017-02-21', '2', CONSTRUTORA[2], '2', '2017-03-06', 'NOTA 7788 CANCELADA E SUBSTITUÍDA',
     '201703'],
]

def liqnota(numero, serie, data, unidade, ano, empenho_, numsub, forn, tipo_nota):
    return [numero, serie, data, unidade, ano, empenho_, numsub, forn[0], forn[2], tipo_nota, '201703']
liqnotas = [
    liqnota('000123', 'A-1', '2017-03-09', '020100', '2017', '2017/1', '2', CONSTRUTORA, '1'),
    liqnota('55', None, '2017-03-11', '020100', '2017', '13', '1', CONSTRUTORA, '1'),
    liqnota('56', '2', '2017-03-12', '020300', '2015', '2016/14', '1', JOSE, '2'),
    liqnota('57', None, '2017-03-11', '020100', '2017', '13', '1', CONSTRUTORA, '1'),
    liqnota('7788', '1', '2017-02-20', '020100', '2017', '6', '1', CONSTRUTORA, '2'),
    liqnota('7789', '1', '2017-02-21', '020100', '2017', '6', '1', CONSTRUTORA, '2'),
    liqnota('91', '1', '2017-03-07', '020100', '2017', '12', '1', CONSTRUTORA, '2'),
]

def pagamento(ano, unidade, ordpg, numliq, nempg, data, banco, agencia, conta, vapag):
    return ['0', ano, unidade, nempg, vapag, data, banco, agencia, conta, '0', '0', None, '0', '0', None, '0', '0',
            None, data, data, ordpg, numliq]
pagamentos = [
    pagamento('2016', '020300', '509', '1', '2016/14', '2017-03-28', '001', '1234-5', '12345-6', '45.00'),
    pagamento('2017', '020101', '501', '1', '2017/1', '2017-03-21', '001', '1234-5', '12345-6', '1000.25'),
    pagamento('2017', '020101', '501', '1', '2017/1', '2017-03-21', '104', '0001', '99887', '100.00'),
    pagamento('2017', '020101', '502', '1', '6', '2017-03-22', '001', '1234-5', '12345-6', '20.00'),
    pagamento('2017', '020101', '510', '1', '6', '2017-03-24', '001', '1234-5', '12345-6', '8.00'),
]

anulacoes_pagamento = [
    ['2017', '020101', '6', '1', '502', '503', '20.00', '2017-03-25', 'NS'],
]

def retencao(ano, unidade, empenho_, exercicio, balco, valor, data, oporig, liqorig):
    return ['00000', ano, unidade, empenho_, exercicio, balco, valor, data, oporig, liqorig]
retencoes = [
    retencao('2017', '020100', '6', '2017', '218810101', '1.50', '2017-03-22', '502', '1'),
    retencao('2017', '020100', '6', '2017', '218899999', '0.75', '2017-03-22', '502', '1'),
    retencao('2017', '020100', '6', '2017', '411130300', '1.50', '2017-03-22', '502', '1'),
    retencao('2017', '020100', '6', '2017', '411130300', '-1.00', '2017-03-29', '502', '1'),
    retencao('2016', '020200', '2016/14', '2017', '218810101', '3.00', '2017-03-28', '509', '1'),
    retencao('2017', '020100', '6', '2017', '218810101', '0.80', '2017-03-24', '510', '1'),
]
# The same rows with the commitments and payments three years earlier.
retencoes_2014 = [
    retencao('2014', '020100', '6', '2014', '218810101', '2.00', '2014-03-22', '502', '1'),
    retencao('2014', '020100', '6', '2014', '411130300', '1.25', '2014-03-22', '502', '1'),
    retencao('2013', '020200', '2016/14', '2014', '218810101', '3.00', '2014-03-28', '509', '1'),
]
pagamentos_retencao_2014 = [
    retencao('2014', '020300', '15', '2014', '218810100', '7.50', '2014-03-30', '511', '1') + [''],
]

marco = 'marco'
grava(marco, 'empenho.rem', [linha(EMPENHO, 1095, r) for r in empenhos])
grava(marco, 'estornoempenho.rem', [linha(ESTORNOEMPENHO, 176, r) for r in estornos])
grava(marco, 'liquidacao.rem', [linha(LIQUIDACAO, 63, r) for r in liquidacoes])
grava(marco, 'anulacaoliquidacao.rem', [linha(ANULACAOLIQUIDACAO, 54, r) for r in anulacoes])
grava(marco, 'notafiscal.rem', [linha(NOTAFISCAL, 433, r) for r in notas])
grava(marco, 'cancelamentonotafiscal.rem', [linha(CANCELAMENTONOTAFISCAL, 194, r) for r in cancelamentos])
grava(marco, 'liquidacaonotafiscal.rem', [linha(LIQUIDACAONOTAFISCAL, 85, r) for r in liqnotas])
grava(marco, 'pagamentomensal.rem', [linha(PAGAMENTOMENSAL, 155, r) for r in pagamentos])
grava(marco, 'anulacaopagamentomensal.rem', [linha(ANULACAOPAGAMENTOMENSAL, 61, r) for r in anulacoes_pagamento])
grava(marco, 'retencaoempenho.rem', [linha(RETENCAOEMPENHO, 97, r) for r in retencoes])
grava('ano2014', 'retencaoempenho.rem', [linha(RETENCAOEMPENHO, 97, r) for r in retencoes_2014])
grava('ano2014', 'pagamentoretencaoempenho.rem',
      [linha(PAGAMENTORETENCAOEMPENHO, 100, r) for r in pagamentos_retencao_2014])
