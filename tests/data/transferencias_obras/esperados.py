#!/usr/bin/env python3
"""Writes the expected files of the voluntary-transfer and public-works
layouts for the March run of entity 1 over tests/sql/transferencias_obras_casos.sql.

The rows below are the query rows worked out by hand from the fixture (in the
order the queries give them: DISTINCT sorts on the selected columns, the
commitments come in their stored order); each record is its table of fields
(width, kind, source) and every field goes through the court's formatting
rules written out here. Run it from this folder: python3 esperados.py
"""
from decimal import Decimal, ROUND_HALF_UP
import os

DOBRA = {}
for chars, alvo in (("ÀÁÂÃÄ", "A"), ("àáâãä", "a"), ("Ç", "C"), ("ç", "c"), ("ÈÉÊË", "E"), ("èéêë", "e"),
                    ("ÌÍÎÏ", "I"), ("ìíîï", "i"), ("Ñ", "N"), ("ñ", "n"), ("ÒÓÔÕÖ", "O"), ("òóôõö", "o"),
                    ("ÙÚÛÜ", "U"), ("ùúûü", "u"), ("\n\r&", " "), ("\\", "/")):
    for c in chars:
        DOBRA[c] = alvo


def ret(tipo, valor, w):
    # The formatter writes every control character (codes 0-31 and 127) as a blank, whatever the kind.
    valor = "".join(" " if ord(c) < 32 or ord(c) == 127 else c for c in ("" if valor is None else str(valor)))
    if tipo == "N":
        v = "".join(c for c in valor if c not in " ./xX-")[:w]
        return v.rjust(w, "0")
    if tipo == "C":
        return "".join(DOBRA.get(c, c) for c in valor).ljust(w)[:w]
    if tipo == "S":
        return valor.ljust(w)[:w]
    if tipo == "D":  # dates given here as YYYY-MM-DD
        return "00000000" if not valor.strip() else valor.replace("-", "")
    if tipo == "V":
        d = Decimal(valor or "0")
        neg = d < 0
        t = "%.2f" % abs(d).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
        t = t.rjust(w, "0")
        return "-" + t[1:] if neg else t
    raise ValueError(tipo)


def grava(nome, registro, tamanho, linhas):
    saida = []
    for row in linhas:
        partes = []
        for w, tipo, fonte in registro:
            valor = fonte(row) if callable(fonte) else fonte
            campo = ret(tipo, valor, w)
            assert len(campo) == w, (nome, w, tipo, valor, campo)
            partes.append(campo)
        linha = "".join(partes)
        assert len(linha) == tamanho, (nome, len(linha))
        saida.append(linha + "\r\n")
    os.makedirs("marco", exist_ok=True)
    with open(os.path.join("marco", nome), "wb") as f:
        f.write("".join(saida).encode("cp1252"))


c = lambda nome: (lambda r: r.get(nome))
COMPETENCIA = "201703"

# ------------------------------------------------------------ voluntary transfers
AUTORIDADE = "JOSÉ DA CONCEIÇÃO PREFEITO"
CPF_AUTORIDADE = "12345678909"  # stored as "123.456.789-09": the digits alone
DOC = {101: "11222333000181", 102: "44555666000199", 103: "32165498700", 104: "55666777000110"}
BANCO = {"12345-6": ("001", "1234-5"), "98765-4": ("104", "0987"), None: (None, None)}


def tv(tipo, doc, conv, sup, ano, data, venc, pub, espec, conta, valor, contrap):
    banco, agencia = BANCO[conta]
    return dict(TIPO=tipo, DOC=doc, CONVENIO=conv, SUP=sup, ANO=ano, DATA=data, DTVENC=venc, DTPUB=pub,
                ESPECIF=espec, BANCO=banco, AGENCIA=agencia, CONTA=conta, VALOR=valor, VCP=contrap)


transferencias = [
    # agreements signed in March (agreement 3 has no grantor among the suppliers)
    tv("3", DOC[101], "001/2017", "", "2017", "2017-03-10", "2018-03-09", "2017-03-15",
       "  REFORMA DA PRAÇA CENTRAL  ", "12345-6", "150000.00", "15000.50"),
    tv("3", DOC[102], "002/2017", "", "2017", "2017-03-20", "2017-12-31", None,
       "CURSOS DE FORMAÇÃO\r\nPROFISSIONAL", None, "80000.00", "0"),
    # amendments posted in March, by type as text: "10", "11", "9"
    tv("10", DOC[104], "01/2017", "010/2016", "2016", "2017-03-02", "2017-12-31", "2017-03-05",
       "PRORROGAÇÃO DE PRAZO", "98765-4", "0", "0"),
    tv("11", DOC[101], "01/2017", "005/2017", "2017", "2017-03-15", None, None,
       "AJUSTE DO PLANO DE TRABALHO", "12345-6", "0", "0"),
    tv("11", DOC[104], "02/2017", "010/2016", "2016", "2017-03-30", "2018-06-30", None,
       "PRORROGAÇÃO E ACRÉSCIMO", "98765-4", "5000.00", "0"),
    tv("9", DOC[101], "01/2017", "001/2017", "2017", "2017-03-25", None, "2017-03-28",
       "ACRÉSCIMO DE VALOR", "12345-6", "20000.00", "0"),
]
grava("transferenciavoluntaria.rem", [
    (6, "N", "020100"), (14, "N", c("DOC")), (20, "S", c("CONVENIO")), (3, "N", c("TIPO")),
    (20, "S", c("SUP")), (4, "N", c("ANO")), (8, "D", c("DATA")), (8, "D", c("DATA")),
    (8, "D", c("DTVENC")), (8, "D", c("DTPUB")), (3, "N", "0"),
    (300, "C", lambda r: r["ESPECIF"].strip(" ")), (4, "N", c("BANCO")), (6, "N", c("AGENCIA")),
    (10, "C", c("CONTA")), (18, "V", c("VALOR")), (1, "N", "4"), (300, "C", ""),
    (18, "V", c("VCP")), (18, "V", c("VCP")), (50, "C", ""), (60, "C", ""), (11, "C", ""),
    (50, "C", ""), (50, "C", ""), (60, "C", ""), (11, "C", ""), (50, "C", ""),
    (50, "C", AUTORIDADE), (11, "C", CPF_AUTORIDADE), (50, "C", ""), (11, "C", ""),
    (6, "N", COMPETENCIA)], 1247, transferencias)

convenentes = [
    dict(DOC=DOC[101], NOME="ASSOCIAÇÃO DE MORADORES E AMIGOS DO BAIRRO ALTO DA BOA VISTA", CNAE="9430-8/00", ESFERA="1"),
    dict(DOC=DOC[104], NOME="COOPERATIVA AGRÍCOLA SÃO BENTO", CNAE=None, ESFERA="5"),
    dict(DOC=DOC[102], NOME="INSTITUTO EDUCAR & CRESCER", CNAE="8550-3/02", ESFERA="2"),
    dict(DOC=DOC[102], NOME="INSTITUTO EDUCAR & CRESCER", CNAE="8599-6/04", ESFERA="2"),
    dict(DOC=DOC[103], NOME="JOÃO PEREIRA", CNAE=None, ESFERA="3"),
]
grava("convenentetv.rem", [
    (14, "N", c("DOC")), (50, "S", c("NOME")), (50, "S", c("NOME")), (8, "D", None),
    (7, "N", c("CNAE")), (1, "N", c("ESFERA"))], 130, convenentes)

CERT = {1: ("1", "CND-2017/0001", "2017-01-10", "2017-07-10"), 2: ("2", "FGTS 12345", "2017-02-01", "2017-03-02"),
        3: ("3", "TRAB-777", "2017-03-01", "2017-08-28"), None: (None, None, None, None)}


def ct(tipo, doc, conv, ano, cert):
    t, num, emi, fim = CERT[cert]
    return dict(TIPO=tipo, DOC=doc, CONVENIO=conv, ANO=ano, TC=t, NUM=num, EMI=emi, FIM=fim)


certidoes = [
    ct("3", DOC[101], "001/2017", "2017", 1), ct("3", DOC[101], "001/2017", "2017", 2),
    ct("3", DOC[102], "002/2017", "2017", 3), ct("3", DOC[103], "003/2017", "2017", None),
    ct("10", DOC[104], "01/2017", "2016", None),
    ct("11", DOC[101], "01/2017", "2017", 1), ct("11", DOC[101], "01/2017", "2017", 2),
    ct("11", DOC[104], "02/2017", "2016", None),
    ct("9", DOC[101], "01/2017", "2017", 1), ct("9", DOC[101], "01/2017", "2017", 2),
]
grava("certidaotv.rem", [
    (14, "N", c("DOC")), (3, "N", c("TIPO")), (20, "S", c("CONVENIO")), (4, "N", c("ANO")),
    (3, "N", c("TC")), (30, "S", c("NUM")), (8, "D", c("EMI")), (8, "D", c("FIM"))], 90, certidoes)

empenhos = [  # commitments 1 and 2 are the same one stored twice
    dict(CONVENIO="001/2017", NEMPG="000123", ANO_CONV="2017"),
    dict(CONVENIO="001/2017", NEMPG="000123", ANO_CONV="2017"),
    dict(CONVENIO="002/2017", NEMPG="2017/130", ANO_CONV="2017"),
    dict(CONVENIO="003/2017", NEMPG="000131", ANO_CONV="2017"),
    dict(CONVENIO="010/2016", NEMPG="000140", ANO_CONV="2016"),
]
grava("transferenciavoluntariaempenho.rem", [
    (20, "S", c("CONVENIO")), (10, "S", c("NEMPG")), (4, "N", "2017"), (6, "N", "020100"),
    (1, "N", "1"), (3, "N", "3"), (4, "N", c("ANO_CONV")), (14, "N", "")], 62, empenhos)

# ------------------------------------------------------------------ public works
CIDADE = "SÃO JOÃO DO TRIUNFO"
ANA = ("ANA LÚCIA ARQUITETA", "PE-54321/D")  # the lower key of work 1's two inspectors
PAULO = ("PAULO FISCAL", "123456")
NINGUEM = (None, None)


def perc(valor, valcon):
    # the work's value against the contract's; nothing (zero) without a
    # contract or with a contract of value zero
    if not valcon or Decimal(valcon) == 0:
        return "0"
    return str(Decimal(valor) / Decimal(valcon) * 100)


def ob(unid, proclic, contrato, obra, descr, tipo, cat, sit, art, fiscal, fonte, valor, valcon):
    return dict(UNIDADE=unid, PROCLIC=proclic, CONTRATO=contrato, OBRA=obra, DESCRICAO=descr, TIPO=tipo,
                CATEGORIA=cat, SITUACAO=sit, ART=art, NOME=fiscal[0], CREA=fiscal[1], FONTE=fonte,
                PERC=perc(valor, valcon), VALOR=valor)


obras = [
    ob("020100", "015/2017", "CT-010/2017", "1", "PAVIMENTAÇÃO DA RUA DAS FLORES", "02", "03", "01",
       "ART-2017-0001", ANA, "1", "150000.00", "200000.00"),
    ob("020100", "016/2017", "CT-011/2017", "1", "PAVIMENTAÇÃO DA RUA DAS FLORES", "02", "03", "01",
       "ART-2017-0001", ANA, "1", "150000.00", "300000.00"),
    ob("020200", None, None, "2", "CONSTRUÇÃO DE CRECHE\nMUNICIPAL", "01", "01", "02",
       "ART-2017-0002", PAULO, "2", "50000.00", None),
    ob("020100", "017/2017", "CT-012/2017", "3", "REFORMA DO MERCADO PÚBLICO", "03", "02", "01",
       None, NINGUEM, "1", "80000.00", "0.00"),
]
grava("obra.rem", [
    (6, "N", c("UNIDADE")), (18, "S", c("PROCLIC")), (16, "C", c("CONTRATO")), (2, "N", c("OBRA")),
    (120, "C", c("DESCRICAO")), (2, "N", c("TIPO")), (2, "N", c("CATEGORIA")), (2, "C", c("SITUACAO")),
    (30, "C", c("ART")), (120, "C", c("NOME")), (15, "C", c("CREA")),
    (120, "C", ""), (15, "C", ""), (120, "C", ""), (15, "C", ""), (120, "C", ""), (15, "C", ""),
    (120, "C", ""), (15, "C", ""), (1, "N", c("FONTE")), (16, "V", c("PERC")), (16, "V", c("VALOR")),
    (20, "S", ""), (4, "S", ""), (14, "N", "")], 944, obras)


def med(unid, contrato, obra, tipomed, sit, obs, ini, fim, dtmed, valor, nota, dtnota):
    return dict(UNIDADE=unid, CONTRATO=contrato, OBRA=obra, TIPOMED=tipomed, SITUACAO=sit, OBS=obs,
                DTINI=ini, DTFIM=fim, DTMED=dtmed, VALOR=valor, NOTA=nota, DTNOTA=dtnota)


medicoes = [
    med("020100", "CT-010/2017", "1", "01", "01", "MEDIÇÃO DA BASE", "2017-03-01", "2017-03-20", "2017-03-25",
        "45000.50", "NF-77", None),
    med("020100", "CT-011/2017", "1", "01", "01", "MEDIÇÃO DA BASE", "2017-03-01", "2017-03-20", "2017-03-25",
        "45000.50", "NF-77", None),
    med("020200", None, "2", "03", "02", "FUNDAÇÃO\r\nE ALVENARIA", "2017-03-01", "2017-03-15", "2017-03-16",
        "12500.75", None, None),
    med("020100", "CT-020/2016", "4", "01", "01", "PRIMEIRA MEDIÇÃO", "2017-02-01", "2017-02-28", "2017-03-05",
        "30000.00", "000123", "2017-03-06"),
]
grava("obramedicao.rem", [
    (6, "N", c("UNIDADE")), (16, "C", c("CONTRATO")), (2, "N", c("OBRA")), (2, "N", c("TIPOMED")),
    (2, "C", c("SITUACAO")), (200, "S", c("OBS")), (8, "D", c("DTINI")),
    (8, "D", c("DTFIM")), (8, "D", c("DTMED")), (16, "V", c("VALOR")), (8, "S", c("NOTA")),
    (8, "D", c("DTNOTA"))], 284, medicoes)


def loc(unid, contrato, obra, end, bairro, lat, lon):
    return dict(UNIDADE=unid, CONTRATO=contrato, OBRA=obra, END=end, BAIRRO=bairro, LAT=lat, LON=lon)


localizacoes = [
    loc("020100", "CT-010/2017", "1", "RUA DAS FLORES, S/N", "CENTRO", "-8.0476139", "-34.8770043"),
    loc("020100", "CT-011/2017", "1", "RUA DAS FLORES, S/N", "CENTRO", "-8.0476139", "-34.8770043"),
    loc("020200", None, "2", "AV. BRASIL, 100\r\nLOTE 3", "VILA SÃO JOSÉ", "-8.05", "-34.9"),
    loc("020100", "CT-012/2017", "3", "PRAÇA DO MERCADO", "CENTRO", None, None),
]
grava("obralocalizacao.rem", [
    (6, "N", c("UNIDADE")), (16, "C", c("CONTRATO")), (2, "N", c("OBRA")),
    (120, "S", c("END")), (30, "S", c("BAIRRO")), (30, "S", CIDADE),
    (15, "S", c("LAT")), (15, "S", c("LON")), (250, "S", "")], 484, localizacoes)
