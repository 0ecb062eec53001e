/*
 * Tests the XML data packet layer. SaveToXml and SaveToFile write a DataSet as a DATAPACKET
 * document in Windows-1252 with CRLF lines, and LoadFromXml and LoadFromFile rebuild field
 * definitions and rows from such text. Most tests build the error-log layout from
 * TDM::LogFieldDefs and fill rows through appendLog. They pin the exact bytes written, file round
 * trips, the handling of control characters and code-page gaps, lenient reading of every field
 * type, encoding detection and declared widths. They also check that a malformed packet raises
 * EDatabaseError with a fixed Portuguese prefix while the target dataset stays as it was. The last
 * test filters and indexes a sample list loaded from the test data folder.
 */
#include "BaseDados.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Fills every log field of one new row. Date and time are fixed so the exact-output test stays
// stable, and STATUS carries the padding the writer is expected to trim.
void appendLog(DataSet &log, const QString &desc, const QString &resolver, int reg)
{
    log.Append();
    log.FieldByName("STATUS").SetAsString("ERRO       ");  // padded, as a CHAR(11) holds it
    log.FieldByName("TIPOARQUIVO").SetAsString(QString::fromUtf8("EXECUÇÃO ORÇAMENTÁRIA"));
    log.FieldByName("ARQUIVO").SetAsString("EMPENHO.REM");
    log.FieldByName("REGISTRO").SetValue(reg);
    log.FieldByName("DESCRICAO").SetAsString(desc);
    log.FieldByName("RESOLVER").SetAsString(resolver);
    log.FieldByName("DATA").SetValue(QDate(2017, 1, 31));
    log.FieldByName("HORA").SetValue(QTime(14, 5, 9));
    log.Post();
}

// Lets expected bytes be written as readable UTF-8 literals and compared with Windows-1252 output.
QByteArray cp1252(const char *utf8) { return win1252::encode(QString::fromUtf8(utf8)); }

// Returns the EDatabaseError message, or "" when loading succeeds; any other exception type
// escapes and fails the test.
QString loadError(const QByteArray &xml, DataSet &ds)
{
    try {
        LoadFromXml(ds, xml);
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(DataPacket, WritesThePlainVariantExactly)
{
    DataSet log("CdsLog");
    log.SetFieldDefs(TDM::LogFieldDefs());
    log.CreateDataSet();
    // Mixes characters the code page holds, XML specials and CRLF. The expected row shows the
    // first as single bytes, specials as entities, and CR and LF as zero-padded numeric
    // references.
    appendLog(log, QString::fromUtf8("Valor “€ 5” <inválido> & 'x'\r\nLinha 2"), QString(), 3);
    log.Append();
    log.FieldByName("REGISTRO").SetValue(4);
    // The second row sets only two fields: null fields are left out of ROW, and a character the
    // code page lacks becomes a decimal reference.
    log.FieldByName("DESCRICAO").SetAsString(QString::fromUtf8("中 fora do código"));
    log.Post();

    // DATA is written as yyyymmdd, HORA as hh:mm:ss followed by three millisecond digits, and
    // STATUS without its trailing blanks.
    const QByteArray expected =
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
        "<DATAPACKET Version=\"2.0\">\r\n<METADATA>\r\n<FIELDS>\r\n"
        "<FIELD attrname=\"STATUS\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"11\"/>\r\n"
        "<FIELD attrname=\"TIPOARQUIVO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"50\"/>\r\n"
        "<FIELD attrname=\"ARQUIVO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"50\"/>\r\n"
        "<FIELD attrname=\"REGISTRO\" fieldtype=\"i4\"/>\r\n"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5000\"/>\r\n"
        "<FIELD attrname=\"RESOLVER\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5000\"/>\r\n"
        "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>\r\n"
        "<FIELD attrname=\"HORA\" fieldtype=\"time\"/>\r\n"
        "</FIELDS>\r\n<PARAMS/>\r\n</METADATA>\r\n<ROWDATA>\r\n"
        "<ROW STATUS=\"ERRO\" TIPOARQUIVO=\"" + cp1252("EXECUÇÃO ORÇAMENTÁRIA") + "\" ARQUIVO=\"EMPENHO.REM\" "
        "REGISTRO=\"3\" DESCRICAO=\"Valor \x93\x80 5\x94 &lt;inv\xE1lido&gt; &amp; &apos;x&apos;&#013;&#010;Linha 2\" "
        "DATA=\"20170131\" HORA=\"14:05:09000\"/>\r\n"
        "<ROW REGISTRO=\"4\" DESCRICAO=\"&#20013; fora do c\xF3" "digo\"/>\r\n"
        "</ROWDATA>\r\n</DATAPACKET>\r\n";
    EXPECT_EQ(SaveToXml(log), expected);

    DataSet empty("E");
    empty.SetFieldDefs({{"A", FieldType::Integer}});
    empty.CreateDataSet();
    // A dataset with no rows writes ROWDATA open and closed with nothing between.
    EXPECT_TRUE(SaveToXml(empty).contains("<ROWDATA></ROWDATA>"));

    // A text field loaded without a size is declared with its longest value.
    DataSet loose;
    loose.BeginLoad({{"T", FieldType::String}});
    for (const char *t : {"abc", "abcdefg", "a"}) {
        loose.LoadAppendRow();
        loose.LoadSetText(0, t);
    }
    loose.EndLoad();
    // The three values have 3, 7 and 1 characters, so the declared WIDTH is 7 and no FixedChar
    // subtype is written.
    EXPECT_TRUE(SaveToXml(loose).contains("<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"7\"/>"));
    empty.Close();
    // Closing leaves nothing to write, which raises.
    EXPECT_THROW(SaveToXml(empty), EDatabaseError);
}

TEST(DataPacket, LogRoundTripsThroughAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("LOG_ERROS.XML");

    DataSet log("CdsLog");
    log.SetFieldDefs(TDM::LogFieldDefs());
    log.CreateDataSet();
    const QString desc = QString::fromUtf8("Credor \"José\" d'Ávila sem CPF\r\nR$ 1.234,56 – € ação\tfim");
    const QString resolver = QString::fromUtf8("Módulo Contábil > Cadastros > Credores (código 12)");
    appendLog(log, desc, resolver, 7);
    appendLog(log, QString::fromUtf8("segunda"), QString(), 9);
    SaveToFile(log, path);

    DataSet back("CdsLog");
    LoadFromFile(back, path);
    // The field definitions read back must match the log layout in name, type and size, all eight.
    ASSERT_EQ(back.FieldDefs().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(back.FieldDefs()[i].name, TDM::LogFieldDefs()[i].name);
        EXPECT_EQ(back.FieldDefs()[i].type, TDM::LogFieldDefs()[i].type);
        EXPECT_EQ(back.FieldDefs()[i].size, TDM::LogFieldDefs()[i].size);
    }
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.FieldByName("STATUS").AsString(), QString("ERRO"));
    EXPECT_EQ(back.FieldByName("TIPOARQUIVO").AsString(), QString::fromUtf8("EXECUÇÃO ORÇAMENTÁRIA"));
    EXPECT_EQ(back.FieldByName("DESCRICAO").AsString(), desc);
    EXPECT_EQ(back.FieldByName("RESOLVER").AsString(), resolver);
    EXPECT_EQ(back.FieldByName("REGISTRO").AsInteger(), 7);
    // AsString formats dates as dd/mm/yyyy and times without milliseconds.
    EXPECT_EQ(back.FieldByName("DATA").AsString(), QString("31/01/2017"));
    EXPECT_EQ(back.FieldByName("HORA").AsString(), QString("14:05:09"));
    back.Next();
    // An empty RESOLVER was saved as a missing attribute and so reads back as null.
    EXPECT_TRUE(back.FieldByName("RESOLVER").IsNull());
    EXPECT_EQ(back.FieldByName("REGISTRO").AsInteger(), 9);

    // Saved again, the same bytes.
    const QString again = dir.filePath("again.xml");
    // Writing the loaded data gives the same bytes, so nothing is lost or reordered in the round
    // trip.
    SaveToFile(back, again);
    QFile a(path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // Writing into a folder that does not exist raises rather than failing silently.
    EXPECT_THROW(SaveToFile(log, dir.filePath("no/such/folder/x.xml")), EDatabaseError);
}

// A key with a control character (a manual line break pasted into a
// contract code) reaches the log's description: the log must still read
// back, every entry of it, in either variant of the packet.
TEST(DataPacket, ControlCharactersInTextsKeepThePacketReadable)
{
    DataSet log("CdsLog");
    log.SetFieldDefs(TDM::LogFieldDefs());
    log.CreateDataSet();
    QString todos;  // every character below 0x20, then U+FFFF
    // Every code below 0x20, then U+FFFF and a tail marking the end.
    for (char16_t c = 0; c < 0x20; ++c)
        todos += QChar(c);
    todos += QChar(char16_t(0xFFFF));
    todos += QStringLiteral("fim");
    QString esperado;  // TAB, LF and CR stay; the others are blanks
    for (char16_t c = 0; c < 0x20; ++c)
        esperado += (c == 9 || c == 10 || c == 13) ? QChar(c) : QChar(u' ');
    // The leading blank stands for U+FFFF, which is replaced like the controls.
    esperado += QStringLiteral(" fim");
    // A vertical tab in the description must come back as a blank: "CONTRATO 12 A".
    appendLog(log, QStringLiteral("CONTRATO 12") + QChar(11) + QStringLiteral("A SEM OBJETO"), todos, 1);
    // A NUL mid-text is likewise blanked, leaving two blanks before the 7.
    appendLog(log, QStringLiteral("CONTRATO ") + QChar(0) + QStringLiteral("7 SEM OBJETO"), QString(), 2);
    // The surrogate pair must survive as one character, not be blanked as two invalid units.
    const QString emoji = QString::fromUtf8("sem controle \xF0\x9F\x98\x80");  // ends in a surrogate pair
    appendLog(log, emoji, QString(), 3);
    const QByteArray plain = SaveToXml(log);

    // A strict XML reader takes it whole.
    QXmlStreamReader strict(win1252::decode(plain));
    while (!strict.atEnd())
        strict.readNext();
    EXPECT_FALSE(strict.hasError()) << strict.errorString().toStdString();

    // Packets of an earlier version hold the references (or the raw
    // characters) themselves; they read back the same way.
    QByteArray antigo = plain;
    // Puts back references a strict XML 1.0 parser rejects, in decimal and hex form, to stand for
    // packets written before blanking.
    antigo.replace("CONTRATO 12 A", "CONTRATO 12&#011;A").replace("CONTRATO  7", "CONTRATO &#x0;7");
    QByteArray cru = plain;
    cru.replace("CONTRATO 12 A", "CONTRATO 12\x0B" "A");
    // Re-encodes a packet as UTF-8 with a matching declaration, so the reader takes its UTF-8
    // path.
    const auto utf8 = [](const QByteArray &p) {
        QString t = win1252::decode(p);
        t.replace(QStringLiteral("standalone=\"yes\""), QStringLiteral("encoding=\"UTF-8\" standalone=\"yes\""));
        return t.toUtf8();
    };
    const struct {
        const char *caso;
        QByteArray xml;
    } casos[] = {
        {"plain", plain}, {"UTF-8", utf8(plain)}, {"older plain", antigo}, {"older UTF-8", utf8(antigo)},
        {"raw character", cru},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        DataSet back("CdsLog");
        LoadFromXml(back, c.xml);
        ASSERT_EQ(back.RecordCount(), 3);
        EXPECT_EQ(back.FieldByName("DESCRICAO").AsString(), QStringLiteral("CONTRATO 12 A SEM OBJETO"));
        // Compared as UCS-4 so a mismatch is reported per character.
        EXPECT_EQ(back.FieldByName("RESOLVER").AsString().toUcs4(), esperado.toUcs4());
        back.Next();
        EXPECT_EQ(back.FieldByName("DESCRICAO").AsString(), QStringLiteral("CONTRATO  7 SEM OBJETO"));
        back.Next();
        EXPECT_EQ(back.FieldByName("DESCRICAO").AsString(), emoji);
    }
}

// A supplier's city holding the bytes Windows-1252 leaves undefined (read
// as the C1 controls of the same value) reaches a log entry: the packet holds
// blanks in their place, as the court files do; "…" (0x85) stays. Packets
// written before hold the bytes or their references; they read as blanks.
TEST(DataPacket, BytesTheCodePageLeavesUndefinedAreBlanks)
{
    // Five characters decoded from bytes the code page leaves undefined.
    const QString cinco = win1252::decode(QByteArray("\x81\x8d\x8f\x90\x9d"));
    DataSet log("CdsLog");
    log.SetFieldDefs(TDM::LogFieldDefs());
    log.CreateDataSet();
    appendLog(log, QStringLiteral("CIDADE ") + cinco + QChar(0x2026) + QStringLiteral(" FIM"), cinco, 1);
    const QByteArray plain = SaveToXml(log);
    // "CIDADE " plus one blank per undefined character makes six blanks before the single byte for
    // U+2026.
    EXPECT_TRUE(plain.contains("DESCRICAO=\"CIDADE      \x85 FIM\"")) << plain.toStdString();
    // RESOLVER held only the five characters, so after blanking it is all blanks and saved as "".
    EXPECT_TRUE(plain.contains("RESOLVER=\"\""));  // a fixed-length field of blanks is saved empty
    // None of the undefined bytes appears anywhere in the packet.
    for (const char b : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'})
        EXPECT_FALSE(plain.contains(b)) << int(uchar(b));

    QByteArray cru = plain;
    cru.replace("CIDADE      \x85", "CIDADE \x81\x8d\x8f\x90\x9d\x85");
    QByteArray referencias = plain;
    referencias.replace("CIDADE      \x85", "CIDADE &#129;&#x8D;&#143;&#144;&#157;\x85");
    // Both older forms, raw bytes and decimal or hex references, must load to the same blanks.
    for (const QByteArray &xml : {cru, referencias}) {
        SCOPED_TRACE(xml.toStdString());
        DataSet back("CdsLog");
        LoadFromXml(back, xml);
        EXPECT_EQ(back.FieldByName("DESCRICAO").AsString(), QStringLiteral("CIDADE      ") + QChar(0x2026) + QStringLiteral(" FIM"));
    }
}

TEST(DataPacket, ReadsEveryTypeLeniently)
{
    // Lenient input: whitespace before the root, a lower-case closing tag, a single-quoted
    // attribute, and PARAMS attributes with RowState that do not change the rows read.
    const QByteArray xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"S\" fieldtype=\"string\" WIDTH=\"30\"/>"
        "<FIELD attrname=\"C\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5\" required=\"true\"/>"
        "<FIELD attrname=\"I2\" fieldtype=\"i2\"/><FIELD attrname=\"I4\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"I8\" fieldtype=\"i8\"/><FIELD attrname=\"R\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"V\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"B\" fieldtype=\"boolean\"/><FIELD attrname=\"D\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"T\" fieldtype=\"time\"/><FIELD attrname=\"DT\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4\" LCID=\"1046\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" S=\"A\xE7\xE3o &#8364;&#x4E2D; &quot;q&quot;\" C=\"ab\" I2=\"-5\" I4=\"70000\" "
        "I8=\"9000000000\" R=\"1.5\" V=\"1234.5\" B=\"TRUE\" D=\"20170131\" T=\"14:05:09000\" "
        "DT=\"20170131T08:00:01500\" M=\"linha1&#013;&#010;linha2\"/>"
        "<ROW RowState=\"4\" S='single' B=\"FALSE\" DT=\"20170131T00:00:00000\"/>"
        "</ROWDATA></datapacket>";
    DataSet ds("X");
    LoadFromXml(ds, xml);
    ASSERT_EQ(ds.RecordCount(), 2);
    const std::vector<FieldDef> &defs = ds.FieldDefs();
    // FixedChar with required, "fixed" with DECIMALS becoming BCD of scale 2, and bin.hex with
    // SUBTYPE Text becoming Memo.
    EXPECT_EQ(defs[1].type, FieldType::FixedChar);
    EXPECT_TRUE(defs[1].required);
    EXPECT_EQ(defs[6].type, FieldType::BCD);
    EXPECT_EQ(defs[6].scale, 2);
    EXPECT_EQ(defs[11].type, FieldType::Memo);

    struct Case { const char *field; const char *text; };
    // AsString uses a comma as decimal separator, "True"/"False" for booleans, dd/mm/yyyy dates,
    // and hides milliseconds.
    const Case first[] = {
        {"S", "Ação €中 \"q\""}, {"C", "ab"}, {"I2", "-5"}, {"I4", "70000"}, {"I8", "9000000000"},
        {"R", "1,5"}, {"V", "1234,5"}, {"B", "True"}, {"D", "31/01/2017"}, {"T", "14:05:09"},
        {"DT", "31/01/2017 08:00:01"}, {"M", "linha1\r\nlinha2"},
    };
    for (const Case &c : first)
        EXPECT_EQ(ds.FieldByName(c.field).AsString(), QString::fromUtf8(c.text)) << c.field;
    // The milliseconds in the dateTime value are kept even though AsString hides them.
    EXPECT_EQ(ds.FieldByName("DT").AsDateTime().time(), QTime(8, 0, 1, 500));
    ds.Next();
    // Fields absent from a row are null: C reads as "" and I4 is null. A midnight dateTime shows
    // the date alone.
    const Case second[] = {{"S", "single"}, {"C", ""}, {"I4", ""}, {"B", "False"}, {"DT", "31/01/2017"}};
    for (const Case &c : second)
        EXPECT_EQ(ds.FieldByName(c.field).AsString(), QString::fromUtf8(c.text)) << c.field;
    EXPECT_TRUE(ds.FieldByName("I4").IsNull());
}

TEST(DataPacket, EncodingFollowsTheDeclaration)
{
    const QByteArray body = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS><PARAMS/></METADATA>"
                            "<ROWDATA><ROW N=\"";
    const QByteArray tail = "\"/></ROWDATA></DATAPACKET>";
    struct Case { QByteArray xml; const char *expected; };
    // Encoding comes from the declaration or a UTF-8 BOM; with neither, even with no declaration
    // at all, the bytes are read as Windows-1252.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + body + "Ação €" + tail, "Ação €"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body + "Ação" + tail, "Ação"},
        {"<?xml version=\"1.0\" standalone=\"yes\"?>" + body + cp1252("Ação €") + tail, "Ação €"},
        {body + cp1252("São") + tail, "São"},
    };
    for (const Case &c : cases) {
        DataSet ds;
        LoadFromXml(ds, c.xml);
        EXPECT_EQ(ds.FieldByName("N").AsString(), QString::fromUtf8(c.expected)) << c.xml.constData();
    }
}

TEST(DataPacket, MalformedPacketsRaiseAndLeaveTheDatasetAsItWas)
{
    DataSet ds("CdsLog");
    ds.SetFieldDefs(TDM::LogFieldDefs());
    ds.CreateDataSet();
    // This row shows whether a failed load left the dataset untouched.
    appendLog(ds, "antes", QString(), 1);

    const QByteArray head = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"N\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";
    const QByteArray bad[] = {
        "",
        "isto não é xml",
        "<?xml version=\"1.0\"?><OUTRO/>",
        head + "<ROW N=\"12\"/>",                               // unclosed
        head + "<ROW N=\"12/></ROWDATA></DATAPACKET>",          // unterminated value
        head + "<ROW N=12/></ROWDATA></DATAPACKET>",            // no quotes
        head + "<ROW N=\"doze\"/></ROWDATA></DATAPACKET>",      // not a number
        head + "</METADATA></ROWDATA></DATAPACKET>",            // misplaced end tag
        "<DATAPACKET><METADATA></METADATA><ROWDATA/></DATAPACKET>",  // no fields
        // Declarations are refused before anything they declare is used: no
        // entity is expanded, no outside file is read.
        "<!DOCTYPE DATAPACKET [<!ENTITY x \"12\">]>" + head + "<ROW N=\"&x;\"/></ROWDATA></DATAPACKET>",
        "<!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" + head
            + "<ROW N=\"&x;\"/></ROWDATA></DATAPACKET>",
        head + "<ROW N=\"&naodeclarada;\"/></ROWDATA></DATAPACKET>",
    };
    for (const QByteArray &xml : bad) {
        // Every input must raise with the fixed prefix, and the dataset must keep its eight fields
        // and its row.
        const QString msg = loadError(xml, ds);
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Pacote de dados XML inválido: "))) << xml.constData() << " -> "
                                                                                           << msg.toStdString();
        EXPECT_TRUE(ds.Active());
        EXPECT_EQ(ds.FieldCount(), 8);
        EXPECT_EQ(ds.FieldByName("DESCRICAO").AsString(), QString("antes"));
    }
    // The detail names the offending value and its field.
    EXPECT_TRUE(loadError(head + "<ROW N=\"doze\"/></ROWDATA></DATAPACKET>", ds).contains("\"doze\" do campo N"));

    DataSet empty;
    // Empty ROWDATA, a self-closing ROWDATA and a missing PARAMS are all accepted and give an
    // active, empty dataset.
    LoadFromXml(empty, head + "</ROWDATA></DATAPACKET>");
    EXPECT_TRUE(empty.Active());
    EXPECT_TRUE(empty.IsEmpty());
    LoadFromXml(empty, "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i4\"/></FIELDS></METADATA>"
                       "<ROWDATA/></DATAPACKET>");
    EXPECT_TRUE(empty.IsEmpty());

    try {
        // A missing file raises EDatabaseError, not a test failure, and the message carries the
        // path.
        LoadFromFile(ds, "/nao/existe/LOG_ERROS.XML");
        FAIL() << "no exception";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains("/nao/existe/LOG_ERROS.XML")) << e.Message().toStdString();
    }
}

TEST(DataPacket, DeclaredWidthIsHonoured)
{
    DataSet ds("CdsLog");
    ds.SetFieldDefs(TDM::LogFieldDefs());
    ds.CreateDataSet();
    appendLog(ds, "antes", QString(), 1);

    // C has fixed width 5, S width 3, and L no width, so L accepts any length.
    const auto packet = [](const QByteArray &value) {
        return "<DATAPACKET><METADATA><FIELDS>"
               "<FIELD attrname=\"C\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5\"/>"
               "<FIELD attrname=\"S\" fieldtype=\"string\" WIDTH=\"3\"/>"
               "<FIELD attrname=\"L\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA>"
            + value + "</ROWDATA></DATAPACKET>";
    };
    struct Case {
        QByteArray row;
        bool accepted;
    };
    // Far longer than any declared width, to show L has no limit while S still rejects it.
    const QByteArray longo(100000, 'x');
    const Case cases[] = {
        {"<ROW C=\"" + cp1252("açãoé") + "\" S=\"abc\"/>", true},  // widths count characters
        {"<ROW S=\"&#013;&#010;a\"/>", true},                      // a reference is one character
        {"<ROW L=\"" + longo + "\"/>", true},                       // no width declared
        {"<ROW C=\"abcdef\"/>", false},
        {"<ROW S=\"abcd\"/>", false},
        {"<ROW S=\"" + longo + "\"/>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.left(60).constData());
        const QString msg = loadError(packet(c.row), ds);
        // A successful load replaces the dataset with the packet's layout, so the log layout and
        // its row are rebuilt for the next case.
        if (c.accepted) {
            EXPECT_EQ(msg, QString());
            EXPECT_EQ(ds.RecordCount(), 1);
            ds.Close();
            ds.SetFieldDefs(TDM::LogFieldDefs());
            ds.CreateDataSet();
            appendLog(ds, "antes", QString(), 1);
        } else {
            EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Pacote de dados XML inválido: o valor do campo ")))
                << msg.toStdString();
            EXPECT_TRUE(msg.contains(QString::fromUtf8("mais que a largura declarada"))) << msg.toStdString();
            // A rejected row leaves the previous content in place.
            EXPECT_EQ(ds.FieldByName("DESCRICAO").AsString(), QString("antes"));
        }
    }
}

TEST(DataPacket, RevenueCodeListIndexedByReceita)
{
    DataSet list("CdsReceitas");
    // The sample file holds seven revenue rows.
    LoadFromFile(list, QDir(LUMEQ_TEST_DATA_DIR).filePath("receitas_amostra.xml"));
    ASSERT_EQ(list.RecordCount(), 7);
    // The index on RECEITA lets FindKey look up a single code.
    list.SetIndexFieldNames("RECEITA");
    ASSERT_TRUE(list.FindKey({"1113050100"}));
    EXPECT_EQ(list.FieldByName("NOME").AsString(),
              QString::fromUtf8("IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA – ISSQN"));
    EXPECT_EQ(list.FieldByName("REC_SUPERIOR").AsString(), QString("1100000000"));

    // The automatic mapping's prefix match.
    list.SetFilter(" RECEITA LIKE '11120201%' ");
    list.SetFiltered(true);
    // With filtering on, each new filter text takes effect at once: the shorter prefix matches
    // three rows instead of one.
    EXPECT_EQ(list.RecordCount(), 1);
    list.SetFilter(" RECEITA LIKE '111202%' ");
    EXPECT_EQ(list.RecordCount(), 3);

    // The search window's filter.
    list.SetFilter(" (RECEITA LIKE '%Participação%') or (NOME LIKE '%Participação%')");
    // Only NOME holds the accented word, so one row matches.
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("RECEITA").AsString(), QString("1722010100"));
    list.SetFilter(" (RECEITA LIKE '%iptu%') or (NOME LIKE '%iptu%')");
    EXPECT_EQ(list.RecordCount(), 0);  // no case-insensitive option
}
