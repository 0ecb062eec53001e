#!/usr/bin/env python3
"""Writes the expected files of the contract and tender layouts for the rows
of tests/sql/juridico_casos.sql (March 2017, entity 1). Every line is built
field by field from the court's record tables below, with the field values
worked out by hand from the fixture's rows; nothing is taken from what the
program writes. Run it from this folder after changing the rows."""
from decimal import Decimal, ROUND_HALF_UP
import os

FOLD = {}
for letras, base in (("ÀÁÂÃÄ", "A"), ("àáâãä", "a"), ("Ç", "C"), ("ç", "c"), ("ÈÉÊË", "E"), ("èéêë", "e"),
                     ("ÌÍÎÏ", "I"), ("ìíîï", "i"), ("Ñ", "N"), ("ñ", "n"), ("ÒÓÔÕÖ", "O"), ("òóôõö", "o"),
                     ("ÙÚÛÜ", "U"), ("ùúûü", "u"), ("\n\r&", " "), ("\\", "/")):
    for c in letras:
        FOLD[c] = base


def ret(tipo, valor, largura):
    # The formatter writes every control character (codes 0-31 and 127) as a blank, whatever the kind.
    valor = "".join(" " if ord(c) < 32 or ord(c) == 127 else c for c in ("" if valor is None else str(valor)))
    if tipo == "N":
        for c in " ./xX-":
            valor = valor.replace(c, "")
        return valor[:largura].rjust(largura, "0")
    if tipo == "S":
        return valor.ljust(largura)[:largura]
    if tipo == "C":
        return "".join(FOLD.get(c, c) for c in valor).ljust(largura)[:largura]
    if tipo == "D":
        if not valor.strip():
            return "00000000"
        a, m, d = valor.split("-")
        return a + m + d
    if tipo == "V":
        n = Decimal(valor or "0")
        neg = n < 0
        t = "%.2f" % abs(n).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
        t = t.rjust(largura, "0")
        return "-" + t[1:] if neg else t
    raise ValueError(tipo)


def linha(registro, tamanho, valores):
    """registro: (start, width, kind, name) rows; valores: name -> value."""
    partes = []
    inicio = 1
    for start, largura, tipo, nome in registro:
        assert start == inicio, (nome, start, inicio)
        v = valores.get(nome, "") if nome else ""
        if isinstance(nome, tuple):  # a fixed value
            v = nome[1]
        campo = ret(tipo, v, largura)
        assert len(campo) == largura, (nome, campo)
        partes.append(campo)
        inicio += largura
    texto = "".join(partes)
    assert len(texto) == tamanho, (len(texto), tamanho)
    return texto


def grava(pasta, arquivo, linhas):
    os.makedirs(pasta, exist_ok=True)
    with open(os.path.join(pasta, arquivo), "wb") as f:
        for l in linhas:
            f.write(l.encode("cp1252") + b"\r\n")


COMPETENCIA = "201703"


# ---------------------------------------------------------------- CONTRATO
CONTRATO = [(1, 6, "N", "UNIDADE"), (7, 16, "C", "CODIGO"), (23, 16, "V", "VALCON"), (39, 8, "D", "DTASSI"),
            (47, 300, "C", "OBJETI"), (347, 18, "C", "NPROLI"), (365, 4, "C", "ANO_NPROLI"), (369, 3, "N", "MOEDA"),
            (372, 1, "N", "TIPO_FORNEC"), (373, 14, "N", "DOC"), (387, 50, "C", "NOME"), (437, 8, "D", "VIGENF"),
            (445, 6, "N", "DIARIO"), (451, 8, "D", "DTPUBL"), (459, 1, "C", "RECEBE")]
inicio = 460
for _ in range(7):
    CONTRATO += [(inicio, 60, "C", None), (inicio + 60, 8, "D", None), (inicio + 68, 8, "D", None)]
    inicio += 76
CONTRATO += [(992, 2, "N", "TIPOCONTRATO"), (994, 16, "C", "CONTRATO_SUP"), (1010, 2, "N", "SEQ_TERMO"),
             (1012, 1, "N", "TIPO_HIST"), (1013, 1, "C", "TIPOADITIVO"), (1014, 14, "N", ("fixo", "0")),
             (1028, 1, "N", "TIPO_LICITA"), (1029, 2, "N", "TIPOCO"), (1031, 18, "C", "NUMERO_ATA"),
             (1049, 6, "N", ("fixo", COMPETENCIA))]
assert len(CONTRATO) == 46

FORNEC = {101: ("2", "11.222.333/0001-81", "CONSTRUTORA BOA OBRA LTDA"),
          102: ("1", "529.982.247-25", "JOSÉ ÁVILA"),
          103: ("3", "", "FORNECEDOR EXTERIOR"),
          104: ("2", "22.333.444/0001-90", "PAPELARIA CENTRAL LTDA")}

# The contract's own columns: unit, supplier, process, its year, end date,
# publication, price-registration record (TIPO_LICITA, NUMERO_ATA), kind.
CONTRATOS = {
    "0008/2016": dict(UNIDADE="020300", F=101, NPROLI="0030/2016", ANO="2016", DTPUBL="2016-11-12",
                      TIPO_LICITA="3", NUMERO_ATA="", TIPOCO="03"),
    "0012/2017": dict(UNIDADE="020200", F=101, NPROLI="0005/2017", ANO="2017", DTPUBL="2017-03-15",
                      TIPO_LICITA="3", NUMERO_ATA="", TIPOCO="01"),
    "0013/2017": dict(UNIDADE="020100", F=102, NPROLI="0007/2017", ANO="2017", DTPUBL="",
                      TIPO_LICITA="4", NUMERO_ATA="0007/2017", TIPOCO="02"),
    "0014/2017": dict(UNIDADE="", F=103, NPROLI="0009/2017", ANO="2017", DTPUBL="2017-03-26",
                      TIPO_LICITA="2", NUMERO_ATA="", TIPOCO=""),
    "0017/2017": dict(UNIDADE="020400", F=104, NPROLI="0011/2017", ANO="2017", DTPUBL="2017-03-31",
                      TIPO_LICITA="1", NUMERO_ATA="", TIPOCO="05"),
    "0018/2017": dict(UNIDADE="020100", F=104, NPROLI="0012/2017", ANO="2017", DTPUBL="2017-03-03",
                      TIPO_LICITA="3", NUMERO_ATA="", TIPOCO="04"),
    "0019/2017": dict(UNIDADE="020100", F=102, NPROLI="0013/2017", ANO="2017", DTPUBL="2017-03-03",
                      TIPO_LICITA="2", NUMERO_ATA="", TIPOCO="02"),
}


def contrato(codigo, sup, valor, data, objeto, vigencia, tipo, seq, hist, aditivo):
    c = CONTRATOS[sup or codigo]
    tf, doc, nome = FORNEC[c["F"]]
    return linha(CONTRATO, 1054, dict(
        UNIDADE=c["UNIDADE"], CODIGO=codigo, VALCON=valor, DTASSI=data, OBJETI=objeto, NPROLI=c["NPROLI"],
        ANO_NPROLI=c["ANO"], MOEDA="001", TIPO_FORNEC=tf, DOC=doc, NOME=nome, VIGENF=vigencia,
        DIARIO=(sup or codigo)[:4], DTPUBL=c["DTPUBL"], RECEBE="N", TIPOCONTRATO=tipo, CONTRATO_SUP=sup,
        SEQ_TERMO=seq, TIPO_HIST=hist, TIPOADITIVO=aditivo, TIPO_LICITA=c["TIPO_LICITA"], TIPOCO=c["TIPOCO"],
        NUMERO_ATA=c["NUMERO_ATA"]))


def contratos_marco():
    return [
    contrato("0012/2017", "", "15000.50", "2017-03-10", "REFORMA DA ESCOLA\r\nAÇÃO & SAÚDE", "2017-12-31",
             "1", "0", "", ""),
    contrato("0013/2017", "", "800.00", "2017-03-20", "", "2017-06-30", "1", "0", "", ""),
    contrato("0014/2017", "", "0", "2017-03-25", "  ", "", "1", "0", "", ""),
    contrato("0017/2017", "", "1234.56", "2017-03-31", "ALUGUEL DE IMÓVEL", "2018-03-31", "1", "0", "", ""),
    contrato("0018/2017", "", "99.99", "2017-03-02", "LIMPEZA", "2017-09-02", "1", "0", "", ""),
    contrato("0019/2017", "", "0.01", "2017-03-03", "PARECER", "2017-04-03", "1", "0", "", ""),
    contrato("AD01/0008", "0008/2016", "2500.00", "2017-03-12",
             "ACRÉSCIMO DE SERVIÇOS DE MANUTENÇÃO EM VIAS URBANAS E RURAIS DO MUNICÍPIO"[:60], "", "2", "1", "2", "1"),
    contrato("AD02/0008", "0008/2016", "300.00", "2017-03-20", "SUPRESSÃO", "2017-09-30", "2", "2", "3", "2"),
    contrato("AD01/0012", "0012/2017", "0", "2017-03-28", "PRORROGAÇÃO", "2018-03-31", "2", "1", "1", "3"),
    contrato("AD01/0013", "0013/2017", "0", "2017-03-30", "APOSTILAMENTO", "", "2", "1", "4", "3"),
    contrato("AD01/0014", "0014/2017", "0", "2017-03-31", "", "", "2", "1", "4", "3"),
    ]


CONTRATO_MARCO = contratos_marco()
# The entity without a default unit: contracts without allocation get none.
for c in CONTRATOS.values():
    if c["UNIDADE"] == "020100":
        c["UNIDADE"] = ""
CONTRATO_SEM_UNIDADE_PADRAO = contratos_marco()

# --------------------------------------------------------- CONTRATOEMPENHO
CONTRATOEMPENHO = [(1, 16, "C", "CONTRATO"), (17, 10, "S", "NEMPG"), (27, 4, "N", "ANO"), (31, 6, "S", "UNIDADE")]
CONTRATOEMPENHO_MARCO = [
    linha(CONTRATOEMPENHO, 36, dict(CONTRATO="0008/2016", NEMPG="0046/2017", ANO="2017", UNIDADE="020305")),
    linha(CONTRATOEMPENHO, 36, dict(CONTRATO="0012/2017", NEMPG="120", ANO="2017", UNIDADE="020101")),
]

# ----------------------------------------------------------- ITEMADESAOATA
ITEMADESAOATA = [(1, 6, "N", "UNIDADE"), (7, 18, "S", "PROCLIC"), (25, 18, "S", "NUMPRO"), (43, 16, "V", "QTDE"),
                 (59, 5, "N", "SEQITEM"), (64, 16, "V", "VALOR"), (80, 30, "C", "UNID"), (110, 300, "C", "NOME"),
                 (410, 10, "S", "LOTELIC"), (420, 14, "S", None)]
PRODUTOS = {"P001": ("UNIDADE", "CADERNO BROCHURA 96 FOLHAS"), "P002": ("CAIXA", "PAPEL A4 – RESMA"),
            "P003": ("", "PROJETO ARQUITETÔNICO"), "P004": ("SERVIÇO", "MÃO DE OBRA MECÂNICA")}
LICITACOES = {9001: ("0005/2017", "012/2017"), 9002: ("0006/2017", "013/2017"), 9003: ("0007/2017", "014/2017"),
              9004: ("0008/2017", "015/2017"), 9005: ("0009/2017", "016/2017"), 9006: ("0010/2017", "017/2017"),
              9007: ("0011/2017", "018/2017"), 9008: ("0012/2017", "019/2017"), 9009: ("0013/2017", "020/2017")}
# Items of the month's tenders of entity 1: tender, item, grouped item, lot,
# product, quantity, unit value.
ITENS = [(9001, 1, 11, "L1", "P001", "10", "12.5"), (9001, 2, 12, "L1", "P002", "5.5", "100"),
         (9002, 1, 21, "", "P003", "1", "1000"), (9003, 1, 31, "", "P001", "100", "8.335"),
         (9004, 1, 41, "", "P002", "3", "1000"), (9005, 1, 51, "", "P001", "1", "1"),
         (9006, 1, 61, "", "P004", "2", "450"), (9007, 1, 71, "", "P002", "1", "15000"),
         (9008, 1, 81, "L\r\n9", "P001", "4", "25"), (9009, 1, 91, "", "P004", "1", "50")]


def itens_adesao(agrupado):
    linhas = []
    for numlic, item, item_ag, lote, prod, qtde, valor in ITENS:
        proclic, numpro = LICITACOES[numlic]
        unid, nome = PRODUTOS[prod]
        linhas.append(linha(ITEMADESAOATA, 433, dict(
            UNIDADE="020100", PROCLIC=proclic, NUMPRO=numpro, QTDE=qtde, SEQITEM=item_ag if agrupado else item,
            VALOR=valor, UNID=unid, NOME=nome, LOTELIC=lote)))
    return linhas


# ------------------------------------------------------ ADESAOATALICITACAO
ADESAOATALICITACAO = [(1, 6, "N", "UNIDADE"), (7, 18, "S", "PROCLIC"), (25, 18, "S", "NUMPRO"),
                      (43, 18, "S", "PROCLIC"), (61, 8, "D", "DTPUB"), (69, 8, "D", "DTVALIDADE"),
                      (77, 6, "N", "NROPUBL"), (83, 8, "D", "DTADESAO"), (91, 2, "N", "TIPOADESAO"),
                      (93, 14, "N", "CNPJ"), (107, 1, "N", ("fixo", "3")), (108, 2, "S", ("fixo", "QX")),
                      (110, 6, "N", ("fixo", COMPETENCIA))]
# tender: gazette date, closing date, gazette number, realisation date, adhesion kind
ADESOES = [(9001, "2017-03-07", "2017-04-30", "123", "2017-03-20", "2"),
           (9002, "", "", "", "", "1"),
           (9003, "", "2017-05-01", "", "2017-03-21", "1"),
           (9004, "2017-03-13", "2017-04-22", "88", "2017-03-22", "1"),
           (9005, "2017-03-15", "2017-04-24", "99", "2017-03-24", "1"),
           (9006, "", "2017-03-30", "", "2017-03-16", "1"),
           (9007, "2017-03-20", "2017-03-31", "789", "2017-03-18", "1"),
           (9008, "", "2017-03-31", "", "2017-03-19", "1"),
           (9009, "", "2017-03-31", "", "2017-03-21", "1")]
ADESAOATALICITACAO_MARCO = [
    linha(ADESAOATALICITACAO, 115, dict(UNIDADE="020100", PROCLIC=LICITACOES[n][0], NUMPRO=LICITACOES[n][1],
                                        DTPUB=pub, DTVALIDADE=enc, NROPUBL=nro, DTADESAO=real, TIPOADESAO=tipo,
                                        CNPJ="01234567000189"))
    for n, pub, enc, nro, real, tipo in ADESOES]

# -------------------------------------------------------- ADESAOATAEMPENHO
ADESAOATAEMPENHO = [(1, 18, "S", "PROCLIC"), (19, 18, "S", "NUMPRO"), (37, 10, "S", "EMPENHO"), (47, 4, "N", "ANO"),
                    (51, 6, "N", "UNIDADE")]
# Commitments of the month's tenders (the database returns them by allotment):
# tender, number, year, unit.
EMPENHOS_LIC = [(9001, "120", "2017", "020101"), (9001, "120", "2017", "020101"), (9001, "120", "2017", "020101"),
                (9006, "150", "2017", "020101"), (9003, "0045/2017", "2017", "020305")]
ADESAOATAEMPENHO_MARCO = [
    linha(ADESAOATAEMPENHO, 56, dict(PROCLIC=LICITACOES[n][0], NUMPRO=LICITACOES[n][1], EMPENHO=e, ANO=a, UNIDADE=u))
    for n, e, a, u in EMPENHOS_LIC]

# --------------------------------------------------------------- LICITACAO
LICITACAO = [(1, 6, "N", "UNIDADE"), (7, 18, "S", "PROCLIC"), (25, 2, "N", "MODALIDADE"), (27, 1, "N", "TIPOLICITA"),
             (28, 2, "S", None), (30, 1, "N", "NATUREZA"), (31, 300, "C", "OBJETO"), (331, 1, "S", None),
             (332, 16, "V", "VALOR"), (348, 1, "S", "TIPOLIC"), (349, 6, "N", ("fixo", COMPETENCIA))]
# Sorted by unit (none first), then process: unit, tender, modality, judgement, nature, object, value, kind.
LICITACAO_MARCO = [
    linha(LICITACAO, 354, dict(UNIDADE=u, PROCLIC=LICITACOES[n][0], MODALIDADE=m, TIPOLICITA=j, NATUREZA=nat,
                               OBJETO=o, VALOR=v, TIPOLIC=t))
    for u, n, m, j, nat, o, v, t in [
        ("", 9002, "04", "", "2", "CONCURSO DE PROJETOS", "1000", "I"),
        ("", 9004, "00", "8", "3", "SERVIÇOS GRÁFICOS", "3000", "I"),
        ("", 9005, "06", "2", "1", "MEDICAMENTOS", "2000", "I"),
        ("020103", 9001, "01", "1", "1", "AQUISIÇÃO DE MATERIAL ESCOLAR", "50000", "L"),
        ("020400", 9003, "02", "3", "1", "OBRAS DE PAVIMENTAÇÃO", "80000", "I")]]

# ------------------------------------------------------ LICITACAOHISTORICO
LICITACAOHISTORICO = [(1, 6, "N", "UNIDADE"), (7, 18, "S", "PROCLIC"), (25, 6, "N", "NROEDITAL"),
                      (31, 8, "D", "DTEDITAL"), (39, 6, "N", "NRODIARIO"), (45, 8, "D", "DTENV")]
LICITACOES.update({9010: ("0014/2017", "021/2017")})
LICITACAOHISTORICO_MARCO = [
    linha(LICITACAOHISTORICO, 52, dict(UNIDADE=u, PROCLIC=LICITACOES[n][0], NROEDITAL=ne, DTEDITAL=de,
                                       NRODIARIO=nd, DTENV=env))
    for u, n, ne, de, nd, env in [
        ("", 9002, "", "", "", ""),
        ("", 9004, "88", "2017-03-13", "88", "2017-03-29"),
        ("", 9005, "99", "2017-03-15", "99", "2017-03-28"),
        ("", 9007, "", "", "789", "2017-03-19"),
        ("", 9008, "", "", "", "2017-03-20"),
        ("", 9009, "", "", "", ""),
        ("020103", 9001, "123", "2017-03-07", "123", "2017-03-31"),
        ("020103", 9006, "", "", "", "2017-03-17"),
        ("020400", 9003, "77", "2017-03-11", "", "2017-03-30")]]

# ----------------------------------------------------------- ITEMLICITACAO
ITEMLICITACAO = [(1, 18, "S", "PROCLIC"), (19, 16, "C", "NROPUBLEDITAL"), (35, 8, "D", "DTPUBEDITAL"),
                 (43, 5, "N", "SEQITEM"), (48, 300, "C", "NOME"), (348, 16, "V", "QTDE"), (364, 8, "D", "DTHOM"),
                 (372, 8, "D", "DTPUB"), (380, 30, "C", "UNID"), (410, 2, "N", "STATUSITEM"), (412, 10, "S", "LOTELIC")]


def item_licitacao(n, edital, dtedital, seq, prod, qtde, dthom, dtpub, status, lote):
    unid, nome = PRODUTOS[prod]
    return linha(ITEMLICITACAO, 421, dict(PROCLIC=LICITACOES[n][0], NROPUBLEDITAL=edital, DTPUBEDITAL=dtedital,
                                          SEQITEM=seq, NOME=nome, QTDE=qtde, DTHOM=dthom, DTPUB=dtpub, UNID=unid,
                                          STATUSITEM=status, LOTELIC=lote))


# One line per item and supplier of the last session (9001: 101 then 102).
ITEMLICITACAO_MARCO = [
    item_licitacao(9001, "123", "2017-03-07", "11", "P001", "10", "2017-03-25", "2017-03-26", "2", "L1"),
    item_licitacao(9001, "123", "2017-03-07", "12", "P002", "5.5", "2017-03-25", "2017-03-26", "3", "L1"),
    item_licitacao(9001, "123", "2017-03-07", "11", "P001", "10", "2017-03-25", "2017-03-26", "2", "L1"),
    item_licitacao(9001, "123", "2017-03-07", "12", "P002", "5.5", "2017-03-25", "2017-03-26", "3", "L1"),
    item_licitacao(9002, "", "", "21", "P003", "1", "", "", "5", ""),
    item_licitacao(9004, "88", "2017-03-13", "41", "P002", "3", "", "", "5", ""),
]

# ----------------------------------------------------------------- COTACAO
COTACAO = [(1, 1, "S", "TIPOVALOR"), (2, 18, "S", "PROCLIC"), (20, 16, "C", "NROPUBLEDITAL"),
           (36, 8, "D", "DTPUBEDITAL"), (44, 1, "N", "TIPO_FORNEC"), (45, 14, "N", "DOC"), (59, 5, "N", "SEQITEM"),
           (64, 16, "V", "VALORCOTADO"), (80, 1, "S", "SITUPART"), (81, 16, "V", "QTDE"), (97, 10, "S", "LOTELIC")]
COTACAO_MARCO = [
    linha(COTACAO, 106, dict(TIPOVALOR="E", PROCLIC="0005/2017", NROPUBLEDITAL="123", DTPUBEDITAL="2017-03-07",
                             TIPO_FORNEC=FORNEC[f][0], DOC=FORNEC[f][1], SEQITEM=seq, VALORCOTADO=v, SITUPART=sit,
                             QTDE=q, LOTELIC="L1"))
    for f, seq, v, sit, q in [(101, "11", "12", "V", "10"), (101, "12", "95.5", "P", "5.5"),
                              (102, "11", "12", "P", "10"), (102, "12", "95.5", "V", "5.5")]]

# ------------------------------------------------------- LICITACAODISPENSA
LICITACAODISPENSA = [(1, 6, "N", "UNIDADE"), (7, 18, "S", "PROCLIC"), (25, 8, "D", "DTABERTURA"),
                     (33, 2, "N", "MODALIDADE"), (35, 1, "S", None), (36, 300, "C", "OBJETO"), (336, 250, "S", None),
                     (586, 250, "S", None), (836, 8, "D", "DT_PUBL"), (844, 50, "C", "VEIC_PUBL"),
                     (894, 16, "V", "VALOR"), (910, 1, "S", "TIPOLIC"), (911, 6, "N", "ANOMES")]


def dispensa(u, proclic, abertura, modalidade, objeto, dtpubl, veiculo, valor):
    texto = linha(LICITACAODISPENSA, 916, dict(UNIDADE=u, PROCLIC=proclic, DTABERTURA=abertura, MODALIDADE=modalidade,
                                               OBJETO=objeto, DT_PUBL=dtpubl, VEIC_PUBL=veiculo, VALOR=valor,
                                               TIPOLIC="I", ANOMES="201703"))
    if not dtpubl:  # no publication: the court's "99999999"
        texto = texto[:835] + "99999999" + texto[843:]
    return texto


# The register's part first (no unit before a unit), then the commitments'.
LICITACAODISPENSA_MARCO = [
    dispensa("", "0011/2017", "2017-03-18", "3", "SHOW ARTÍSTICO", "2017-03-20", "DIÁRIO OFICIAL DO MUNICÍPIO",
             "15000"),
    dispensa("020103", "0010/2017", "2017-03-16", "2", "CONSERTO DE VEÍCULO", "", "", "900"),
    dispensa("020101", "0003/2017", "2017-03-22", "2", "COMPRA DIRETA DE TONER\nPARA IMPRESSORAS", "2017-03-22", "",
             "350"),
    dispensa("020101", "0004/2017", "2017-03-23", "3", "PARECER JURÍDICO", "2017-03-23", "", "1200"),
]

# --------------------------------------------------- ITEMLICITACAODISPENSA
ITEMLICITACAODISPENSA = [(1, 18, "S", "PROCLIC"), (19, 1, "N", "TIPO_FORNEC"), (20, 14, "N", "DOC"),
                         (34, 50, "C", "NOME"), (84, 300, "C", "PRODUTO"), (384, 16, "V", "QTDE"),
                         (400, 10, "S", "LOTELIC"), (410, 30, "C", "UNID"), (440, 16, "V", "VALOR"),
                         (456, 2, "N", "STATUSITEM")]


def item_dispensa(n, f, prod, qtde, lote, valor, status):
    tf, doc, nome = FORNEC[f]
    unid, produto = PRODUTOS[prod]
    return linha(ITEMLICITACAODISPENSA, 457, dict(PROCLIC=LICITACOES[n][0], TIPO_FORNEC=tf, DOC=doc, NOME=nome,
                                                  PRODUTO=produto, QTDE=qtde, LOTELIC=lote, UNID=unid, VALOR=valor,
                                                  STATUSITEM=status))


ITEMLICITACAODISPENSA_MARCO = [
    item_dispensa(9006, 102, "P004", "2", "", "450", "4"),
    item_dispensa(9007, 104, "P002", "1", "", "15000", "2"),
    item_dispensa(9008, 101, "P001", "4", "L\r\n9", "25", "4"),
]

# ---------------------------------------------------------------- CERTIDAO
CERTIDAO = [(1, 18, "S", "PROCLIC"), (19, 1, "N", "TIPO_PROC"), (20, 14, "N", "CNPJCREDOR"), (34, 2, "N", "TIPOCERT"),
            (36, 1, "N", "TIPO_FORNEC"), (37, 60, "C", "DOCNUMCRC"), (97, 8, "D", "DATAEMICRC"), (105, 8, "D", "DATAFIM")]
CERTIDAO_MARCO = [
    linha(CERTIDAO, 112, dict(PROCLIC="0005/2017", TIPO_PROC="1", CNPJCREDOR=FORNEC[f][1], TIPOCERT=t,
                              TIPO_FORNEC=FORNEC[f][0], DOCNUMCRC=d, DATAEMICRC=e, DATAFIM=fim))
    for f, t, d, e, fim in [(101, "01", "CND-123/2017", "2017-02-01", "2017-08-01"),
                            (104, "3", "FGTS 2017/555", "2017-03-01", "2017-03-31")]]

# --------------------------------------------------- PARTICIPANTELICITACAO
PARTICIPANTE = [(1, 18, "S", "PROCLIC"), (19, 14, "N", "CNPJCREDOR"), (33, 1, "N", "TIPO_FORNEC"), (34, 50, "C", "NOME"),
                (84, 1, "N", ("fixo", "1")), (85, 14, "N", None), (99, 1, "C", "CONVIDADO")]
PARTICIPANTE_MARCO = [
    linha(PARTICIPANTE, 99, dict(PROCLIC=LICITACOES[n][0], CNPJCREDOR=FORNEC[f][1], TIPO_FORNEC=FORNEC[f][0],
                                 NOME=FORNEC[f][2], CONVIDADO=c))
    for n, f, c in [(9001, 101, "N"), (9001, 102, "N"), (9004, 102, "S"), (9006, 102, "N"), (9008, 101, "N")]]

# -------------------------------------------------------------- PUBLICACAO
PUBLICACAO = [(1, 18, "S", "PROCLIC"), (19, 8, "D", "DTPUB"), (27, 50, "C", "NOMPUBL")]
PUBLICACAO_MARCO = [
    linha(PUBLICACAO, 76, dict(PROCLIC=LICITACOES[n][0], DTPUB=d, NOMPUBL=nome[:50]))
    for n, d, nome in [(9001, "2017-03-07", "EDITAL DA CONCORRÊNCIA 5/2017"),
                       (9001, "2017-03-26", "AVISO DE HOMOLOGAÇÃO DA CONCORRÊNCIA 5/2017 NO JORNAL DA CIDADE"),
                       (9003, "2017-03-11", "EDITAL DA TOMADA DE PREÇOS"),
                       (9004, "2017-03-13", "CONVITE 8/2017"),
                       (9005, "2017-03-15", "EDITAL DO PREGÃO"),
                       (9005, "2017-04-05", "RESULTADO DO PREGÃO"),
                       (9007, "2017-03-20", "RATIFICAÇÃO")]]

# -------------------------------------------------------- LICITACAOEMPENHO
LICITACAOEMPENHO = [(1, 18, "S", "PROCLIC"), (19, 10, "S", "EMPENHO"), (29, 4, "N", "ANO"), (33, 6, "N", "UNIDADE"),
                    (39, 1, "N", "TIPO_PROC")]
LICITACAOEMPENHO_MARCO = [
    linha(LICITACAOEMPENHO, 39, dict(PROCLIC=LICITACOES[n][0], EMPENHO=e, ANO=a, UNIDADE=u,
                                     TIPO_PROC="2" if n in (9006, 9007, 9008, 9009) else "1"))
    for n, e, a, u in EMPENHOS_LIC]

if __name__ == "__main__":
    aqui = os.path.dirname(os.path.abspath(__file__))
    marco = os.path.join(aqui, "marco")
    grava(marco, "contrato.rem", CONTRATO_MARCO)
    grava(marco, "contratoempenho.rem", CONTRATOEMPENHO_MARCO)
    grava(os.path.join(aqui, "sem_unidade_padrao"), "contrato.rem", CONTRATO_SEM_UNIDADE_PADRAO)
    grava(marco, "itemadesaoata.rem", itens_adesao(True))
    grava(os.path.join(aqui, "item"), "itemadesaoata.rem", itens_adesao(False))
    grava(marco, "adesaoatalicitacao.rem", ADESAOATALICITACAO_MARCO)
    grava(marco, "adesaoataempenho.rem", ADESAOATAEMPENHO_MARCO)
    grava(marco, "licitacao.rem", LICITACAO_MARCO)
    grava(marco, "licitacaohistorico.rem", LICITACAOHISTORICO_MARCO)
    grava(marco, "itemlicitacao.rem", ITEMLICITACAO_MARCO)
    grava(marco, "cotacao.rem", COTACAO_MARCO)
    grava(marco, "licitacaodispensa.rem", LICITACAODISPENSA_MARCO)
    grava(marco, "itemlicitacaodispensa.rem", ITEMLICITACAODISPENSA_MARCO)
    grava(marco, "certidao.rem", CERTIDAO_MARCO)
    grava(marco, "participantelicitacao.rem", PARTICIPANTE_MARCO)
    grava(marco, "publicacao.rem", PUBLICACAO_MARCO)
    grava(marco, "licitacaoempenho.rem", LICITACAOEMPENHO_MARCO)
