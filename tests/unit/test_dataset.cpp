/*
 * Unit tests for the in-memory DataSet and its Value and Decimal types. Values are checked for
 * their text form and conversions first. Datasets are then built either from field definitions and
 * CreateDataSet, or through the BeginLoad, LoadAppendRow, LoadSet* and EndLoad sequence that
 * loadFixture and FakeProvider share. Most tests load the same five fixture rows, drive filter
 * text, indexes, navigation and edit states against them, and assert on the visible CODIGO order
 * or on exact EDatabaseError and EConvertError texts captured by messageOf. The filter and index
 * tests reuse one dataset across their cases, so each case resets the filter or index before
 * setting its own.
 */
#include "BaseDados.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include <gtest/gtest.h>
#include <functional>

using namespace db;

namespace {

// Runs f and returns the Message() of the expected exception type E. Any other std::exception
// becomes a "wrong exception: " text, and a normal return becomes "no exception", so an EXPECT_EQ
// on the result shows which outcome happened instead of aborting the test. E is tried first, so an
// E derived from std::exception is still reported by its message.
template <typename E>
QString messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const E &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QStringLiteral("wrong exception: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no exception");
}

// Rows as a provider would load them: texts as Windows-1252 bytes.
struct Row {
    // The blanks pad the code to CHAR(5) width. Filters and indexes compare it as text, so "10   "
    // sorts before "2    ".
    const char *codigo;   // CHAR(5), padded
    const char *nome;     // UTF-8 here, loaded as 1252 when it fits
    // A negative value leaves the column unset, which the dataset reads as NULL (row "4").
    int64_t empresa;      // -1 = NULL
    // Whole cents at scale 2, so 123450 is 1234,50. A negative value is also left unset, so the -1
    // on row "2" is NULL, not -0,01.
    int64_t valorCents;   // NUMERIC(15,2)
    // A default QDate() goes through LoadSetDate and reads back as NULL (row "30").
    QDate data;
};

// Together these rows give the natural, unindexed order 10,2,30,4,5 that the tests expect. Rows
// "10" and "5" share EMPRESA, VALOR and DATA, which gives the stable-sort and multi-match cases
// equal keys.
const Row kRows[] = {
    {"10   ", "Água",        7, 123450, QDate(2017, 1, 31)},
    {"2    ", "banana",      7,     -1, QDate(2016, 12, 1)},
    {"30   ", "Abacaxi",     8,   1000, QDate()},
    {"4    ", "O'Brien",    -1,      5, QDate(2017, 2, 28)},
    {"5    ", "açaí",        7, 123450, QDate(2017, 1, 31)},
};

// Fills ds without a provider. BeginLoad declares the fields, LoadAppendRow opens each row, the
// LoadSet* calls fill it by column index, and EndLoad finishes. The rows can then be read at once,
// starting on the first row. Any column not set for a row stays NULL.
void loadFixture(DataSet &ds)
{
    // The LoadSet* calls below use column indexes in this order: 0 CODIGO, 1 NOME, 2 EMPRESA, 3
    // VALOR, 4 DATA.
    ds.BeginLoad({
        {"CODIGO", FieldType::FixedChar, 5},
        {"NOME", FieldType::String, 40},
        {"EMPRESA", FieldType::Integer},
        {"VALOR", FieldType::BCD, 15, 2},
        {"DATA", FieldType::Date},
    });
    for (const Row &r : kRows) {
        ds.LoadAppendRow();
        ds.LoadSetText1252(0, r.codigo, strlen(r.codigo));
        // The table holds NOME as UTF-8, so it is encoded to Windows-1252 bytes here, the form
        // LoadSetText1252 takes. Every fixture name fits that code page.
        const QByteArray nome = win1252::encode(QString::fromUtf8(r.nome));
        ds.LoadSetText1252(1, nome.constData(), size_t(nome.size()));
        // EMPRESA and VALOR are set only when they are not negative, which is how the table marks
        // NULL.
        if (r.empresa >= 0)
            ds.LoadSetInt(2, r.empresa);
        if (r.valorCents >= 0)
            ds.LoadSetInt(3, r.valorCents);
        // This is called even for an invalid QDate, and the dataset stores that as NULL.
        ds.LoadSetDate(4, r.data);
    }
    ds.EndLoad();
}

// Values of one field through the current filter and order.
QStringList column(DataSet &ds, const QString &field)
{
    QStringList out;
    // Walks from First to Eof, so it moves the cursor and leaves it on the last visible row. With
    // a filter on, only passing rows are visited, in the current index order.
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    return out;
}

// Provider that counts its fill calls and records the SQL it was given, then loads the fixture
// rows into the dataset. Parameters are ignored.
class FakeProvider : public Provider {
public:
    int calls = 0;
    QString lastSql;
    void fill(DataSet &ds, const QString &sql, const std::vector<Value> &) override
    {
        // The count lets a test show that a second Open on an active dataset never reaches the
        // provider.
        ++calls;
        lastSql = sql;
        loadFixture(ds);
    }
};

} // namespace

// ---------------------------------------------------------------- values

TEST(Value, TextConventions)
{
    // Each value's toString is compared to the expected text form: a comma as decimal separator,
    // trailing zeros dropped, exponents written as 1E20, dd/MM/yyyy dates, a midnight date-time
    // shown as the date alone, True/False for booleans, and strings kept with their blanks.
    struct Case { Value v; const char *text; };
    const Case cases[] = {
        {Value(), ""},
        {Value(Decimal{123450, 2}), "1234,5"},
        {Value(Decimal{-1, 2}), "-0,01"},
        {Value(Decimal{123400, 2}), "1234"},
        {Value(Decimal{0, 2}), "0"},
        {Value(Decimal{-50, 2}), "-0,5"},
        {Value(0.1), "0,1"},
        {Value(1234.5), "1234,5"},
        {Value(3.0), "3"},
        {Value(-2.25), "-2,25"},
        {Value(1e20), "1E20"},
        {Value(-1.5e-7), "-1,5E-7"},
        {Value(123456789012.0), "123456789012"},
        {Value(int64_t(-42)), "-42"},
        {Value(QDate(2017, 1, 5)), "05/01/2017"},
        {Value(QTime(14, 5, 9)), "14:05:09"},
        {Value(QDateTime(QDate(2017, 1, 5), QTime(14, 5, 9))), "05/01/2017 14:05:09"},
        {Value(QDateTime(QDate(2017, 1, 5), QTime(0, 0))), "05/01/2017"},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value("ABC  "), "ABC  "},
    };
    // The expected text is streamed on failure so the failing case is named.
    for (const Case &c : cases)
        EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.text)) << c.text;
}

TEST(Value, DecimalParseAndCompare)
{
    struct Case { const char *text; int scale; int64_t units; };
    // Parsing accepts a comma or a point, surrounding blanks and a leading sign. Extra digits are
    // rounded to the requested scale, symmetrically for both signs: "0,005" at scale 2 is half a
    // unit and gives 1, "-0,005" gives -1, "0,004" gives 0, and "1,999" gives 200 units.
    const Case ok[] = {
        {"1234,5", 2, 123450}, {"1234.5", 2, 123450}, {"-0,01", 2, -1}, {" 7 ", 2, 700},
        {"0,005", 2, 1}, {"-0,005", 2, -1}, {"0,004", 2, 0}, {"1,999", 2, 200}, {"+3", 0, 3},
        {"9223372036854775807", 0, INT64_MAX},
    };
    for (const Case &c : ok)
        EXPECT_EQ(Decimal::parse(c.text, c.scale).units, c.units) << c.text;
    // The rejected texts include an empty string, a lone sign, repeated separators, thousands
    // grouping and a value beyond int64 at scale 2. Each raises EConvertError with the
    // floating-point message quoting the text.
    for (const char *bad : {"", "abc", "1,2,3", "1.234,56", "12a", "-", "99999999999999999999"})
        EXPECT_EQ(messageOf<EConvertError>([&] { Decimal::parse(bad, 2); }),
                  QStringLiteral("'%1' is not a valid floating point value").arg(bad)) << bad;

    // compare aligns scales first: 150 at scale 2 and 15 at scale 1 are both 1,5, so the result is
    // 0.
    EXPECT_EQ((Decimal{150, 2}).compare(Decimal{15, 1}), 0);
    EXPECT_LT((Decimal{-151, 2}).compare(Decimal{-15, 1}), 0);
    EXPECT_GT((Decimal{1, 0}).compare(Decimal{99, 2}), 0);
    // toFixedString uses a point and keeps every digit of the scale, so 123450 at scale 2 gives
    // "1234.50".
    EXPECT_EQ((Decimal{123450, 2}).toFixedString(), QString("1234.50"));
    EXPECT_EQ((Decimal{-5, 3}).toFixedString(), QString("-0.005"));
}

TEST(Value, ConversionsRaiseConvertErrorsWithTheUsualTexts)
{
    EXPECT_EQ(messageOf<EConvertError>([] { Value("abc").toInt64(); }), QString("'abc' is not a valid integer value"));
    EXPECT_EQ(messageOf<EConvertError>([] { Value("31/02/2017").toDate(); }), QString("'31/02/2017' is not a valid date"));
    EXPECT_EQ(messageOf<EConvertError>([] { Value("x").toDouble(); }), QString("'x' is not a valid floating point value"));
    // Strings convert with a comma as decimal separator, and surrounding blanks are trimmed.
    EXPECT_EQ(Value("12,5").toDouble(), 12.5);
    EXPECT_EQ(Value(" 12 ").toInt64(), 12);
    // A Decimal of 12,50 converts to the integer 13, rounded rather than truncated.
    EXPECT_EQ(Value(Decimal{1250, 2}).toInt64(), 13);
    EXPECT_EQ(Value("05/01/2017").toDate(), QDate(2017, 1, 5));
    EXPECT_EQ(Value("05/01/2017 10:20:30").toDateTime().time(), QTime(10, 20, 30));
    EXPECT_EQ(Value(int64_t(12)).toDecimal(2).units, 1200);
    // The double 0.1 becomes exactly 10 units at scale 2.
    EXPECT_EQ(Value(0.1).toDecimal(2).units, 10);
    // A NULL Value converts to a null date and to 0 without raising.
    EXPECT_TRUE(Value().toDate().isNull());
    EXPECT_EQ(Value().toInt64(), 0);
}

// ---------------------------------------------------------------- structure, errors

TEST(DataSet, FieldsByNameAndTheErrorsTheHandlerRecognises)
{
    // With no fields defined the dataset is closed. Navigation raises the closed-dataset error,
    // and Open raises because there is neither a provider nor loaded data. Only some messages
    // carry the dataset's name as a prefix.
    DataSet ds("CdsLog");
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.First(); }),
              QString("Cannot perform this operation on a closed dataset"));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Open(); }), QString("CdsLog: Missing data provider or data packet"));

    // CreateDataSet opens an empty dataset with the fields from TDM::LogFieldDefs.
    ds.SetFieldDefs(TDM::LogFieldDefs());
    ds.CreateDataSet();
    // Field names match without regard to case, and FieldName returns the defined spelling.
    // FieldIndex returns -1 for an unknown name instead of raising.
    EXPECT_EQ(ds.FieldByName("descricao").FieldName(), QString("DESCRICAO"));
    EXPECT_EQ(ds.FieldIndex("Hora"), 7);
    EXPECT_EQ(ds.FieldIndex("NADA"), -1);
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.FieldByName("CODTCE"); }), QString("CdsLog: Field 'CODTCE' not found"));
    // A field write in browse state raises, so Append, Insert or Edit must come first.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.FieldByName("STATUS").SetAsString("ERRO"); }),
              QString("Dataset not in edit or insert mode"));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Delete(); }),
              QString("Cannot perform this operation on an empty dataset"));
    // Field definitions can't change while the dataset is open.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.SetFieldDefs(TDM::LogFieldDefs()); }),
              QString("CdsLog: Cannot perform this operation on an open dataset"));

    // An empty dataset reads as empty text, not as an error.
    EXPECT_TRUE(ds.IsEmpty());
    // An empty open dataset reports RecNo 0.
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_EQ(ds.FieldByName("REGISTRO").AsString(), QString());

    // Append enters insert state. The EConvertError from SetAsString quotes the text, and Cancel
    // then drops the pending row.
    ds.Append();
    EXPECT_EQ(messageOf<EConvertError>([&] { ds.FieldByName("REGISTRO").SetAsString("abc"); }),
              QString("'abc' is not a valid integer value"));
    EXPECT_EQ(messageOf<EConvertError>([&] { ds.FieldByName("DATA").SetAsString("32/01/2017"); }),
              QString("'32/01/2017' is not a valid date"));
    ds.Cancel();

    DataSet req("CdsX");
    // The fifth member of its definition marks CODRE as required. N is SMALLINT, so SetValue
    // raises for anything outside -32768..32767.
    req.SetFieldDefs({{"CODRE", FieldType::String, 13, 0, true}, {"N", FieldType::SmallInt}});
    req.CreateDataSet();
    req.Append();
    EXPECT_EQ(messageOf<EDatabaseError>([&] { req.FieldByName("N").SetValue(40000); }),
              QString("40000 is not a valid value for field 'N'. The allowed range is -32768 to 32767"));
    // Post refuses a row whose required field is unset and keeps insert state, so the same row can
    // be completed and posted.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { req.Post(); }), QString("Field 'CODRE' must have a value"));
    EXPECT_EQ(req.DataSetState(), DataSet::State::Insert);
    req.FieldByName("CODRE").SetAsString("1.1");
    req.Post();
    EXPECT_EQ(req.RecordCount(), 1);

    // After Close, RecordCount raises, but Eof answers true.
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.RecordCount(); }),
              QString("Cannot perform this operation on a closed dataset"));
    EXPECT_TRUE(ds.Eof());
}

TEST(DataSet, OpensThroughItsProviderAndWalksTheRows)
{
    FakeProvider p;
    DataSet ds("CDS");
    ds.SetProvider(&p);
    ds.SetCommandText("select 1");
    ds.Open();
    // The second Open finds the dataset active and returns without calling the provider, so calls
    // stays 1.
    ds.Open();  // already open: nothing
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(p.lastSql, QString("select 1"));

    ASSERT_EQ(ds.RecordCount(), 5);
    // Right after Open the cursor is on row 1 with Bof set.
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    int n = 0;
    // RecNo counts visible rows from 1.
    for (ds.First(); !ds.Eof(); ds.Next())
        EXPECT_EQ(ds.RecNo(), ++n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(ds.RecNo(), 5);  // Eof stays on the last row
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_FALSE(ds.Eof());
    // Last sets Eof, whereas Prior from the last row cleared it.
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString("banana"));
    ds.First();
    // Prior on the first row sets Bof and stays on row 1.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST(DataSet, ReadsFieldsUnderTheTextConventionsAndTyped)
{
    DataSet ds("CDS");
    loadFixture(ds);
    // These Field objects are taken once and follow the cursor: after Next or SetRecNo they read
    // the new current row.
    Field cod = ds.FieldByName("CODIGO"), nome = ds.FieldByName("NOME"), emp = ds.FieldByName("EMPRESA"),
          valor = ds.FieldByName("VALOR"), data = ds.FieldByName("DATA");
    EXPECT_EQ(cod.AsString(), QString("10   "));  // CHAR keeps its blanks
    // AsInteger parses the padded text "10   " as 10.
    EXPECT_EQ(cod.AsInteger(), 10);
    EXPECT_EQ(nome.AsString(), QString::fromUtf8("Água"));
    EXPECT_EQ(emp.AsInteger(), 7);
    // VALOR's 123450 cents read as "1234,5" as text and as exact units through AsBCD.
    EXPECT_EQ(valor.AsString(), QString("1234,5"));
    EXPECT_EQ(valor.AsBCD().units, 123450);
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5);
    EXPECT_EQ(data.AsString(), QString("31/01/2017"));
    EXPECT_EQ(data.AsDate(), QDate(2017, 1, 31));
    EXPECT_EQ(nome.Size(), 40);
    EXPECT_EQ(valor.DataType(), FieldType::BCD);
    // A text that isn't a number raises EConvertError quoting the stored text.
    EXPECT_EQ(messageOf<EConvertError>([&] { nome.AsInteger(); }),
              QString::fromUtf8("'Água' is not a valid integer value"));

    ds.Next();
    // VALOR was never set on row 2, so it is NULL: AsString gives an empty string and AsFloat
    // gives 0.
    EXPECT_TRUE(valor.IsNull());
    EXPECT_EQ(valor.AsString(), QString());
    EXPECT_EQ(valor.AsFloat(), 0.0);
    ds.SetRecNo(3);
    EXPECT_TRUE(data.IsNull());
    EXPECT_EQ(data.AsString(), QString());
    ds.SetRecNo(4);
    EXPECT_TRUE(emp.IsNull());
}

TEST(DataSet, KeepsTextThatWindows1252CannotHold)
{
    // LoadSetText takes a QString rather than 1252 bytes. Text outside Windows-1252, and a
    // 100000-character memo, read back unchanged.
    DataSet ds;
    ds.BeginLoad({{"T", FieldType::String, 20}, {"M", FieldType::Memo}});
    ds.LoadAppendRow();
    ds.LoadSetText(0, QString::fromUtf8("中文 €"));
    ds.LoadSetText(1, QString(100000, QChar('x')));
    ds.LoadAppendRow();
    ds.LoadSetText(0, QString::fromUtf8("Ação €"));
    ds.EndLoad();
    EXPECT_EQ(ds.FieldByName("T").AsString(), QString::fromUtf8("中文 €"));
    EXPECT_EQ(ds.FieldByName("M").AsString().size(), 100000);
    // Filters compare the stored text as well, so both an equality on such text and a LIKE ending
    // in the euro sign find their row.
    ds.SetFilter("T = '中文 €'");
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 1);
    // Changing the filter text while filtering is on applies at once, and the cursor lands on the
    // only match.
    ds.SetFilter("T LIKE 'A%€'");
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("T").AsString(), QString::fromUtf8("Ação €"));
}

// ---------------------------------------------------------------- filter

TEST(DataSetFilter, ExpressionsOfTheFormsTheProgramWrites)
{
    DataSet ds("CDS");
    loadFixture(ds);
    struct Case { const char *expr; const char *codes; };  // CODIGO of the rows seen
    // The cases cover the filter grammar: quoted or bare numbers, <>, IS [NOT] NULL, AND, OR and
    // NOT with brackets, LIKE with % and _, IN lists, doubled quotes inside literals, dd/MM/yyyy
    // dates, and blank texts that show every row. VALOR compares in currency units, so row "30",
    // stored as 1000 cents, passes VALOR >= 10.
    const Case cases[] = {
        {" EMPRESA = '7' ", "10,2,5"},
        {"EMPRESA = 7", "10,2,5"},
        {"EMPRESA <> 7", "30"},
        {"EMPRESA IS NULL", "4"},
        {"EMPRESA is not null and VALOR >= 10", "10,30,5"},
        {"CODIGO = '10'", "10"},  // CHAR compared without its padding
        {"NOME = 'O''Brien'", "4"},
        {"NOME = 'água'", ""},  // case-sensitive by default
        {" NOME LIKE 'A%' ", "30"},
        {"NOME LIKE '%a%'", "10,2,30,5"},
        {"NOME like '_gua'", "10"},
        {"NOME NOT LIKE '%a%'", "4"},
        {" (NOME LIKE '%ca%') or (CODIGO LIKE '%4%')", "30,4"},
        {"VALOR = 1234.5", "10,5"},
        {"VALOR > 0.05 and VALOR < 1000", "30"},
        {"VALOR < 1000.01", "30,4"},
        {"DATA = '31/01/2017'", "10,5"},
        {"DATA >= '01/01/2017'", "10,4,5"},
        {"not (EMPRESA = 7)", "30,4"},  // two-valued: NULL = 7 is false
        {"EMPRESA = 7 and (NOME = 'banana' or NOME = 'açaí')", "2,5"},
        {"CODIGO IN ('2', '30')", "2,30"},
        {"EMPRESA = ''", ""},
        {"DATA = ''", ""},
        {"", "10,2,30,4,5"},
        {"   ", "10,2,30,4,5"},
    };
    for (const Case &c : cases) {
        // Each case sets the text with filtering off and then turns filtering on, so every case
        // starts from the whole dataset.
        ds.SetFiltered(false);
        ds.SetFilter(QString::fromUtf8(c.expr));
        ds.SetFiltered(true);
        QStringList codes;
        for (const QString &s : column(ds, "CODIGO"))
            codes << s.trimmed();
        EXPECT_EQ(codes.join(','), QString::fromUtf8(c.codes)) << c.expr;
        // RecordCount counts only the rows that pass, so it must equal the number of rows the walk
        // saw.
        EXPECT_EQ(ds.RecordCount(), codes.size()) << c.expr;
    }

    // By default 'ÁGUA' doesn't match "Água". SetFilterCaseInsensitive(true) re-evaluates the
    // current filter at once. LIKE 'a%' then matches Abacaxi and açaí (rows 30 and 5) but not
    // Água, because ignoring case doesn't remove the accent.
    ds.SetFilter("NOME = 'ÁGUA'");
    EXPECT_EQ(ds.RecordCount(), 0);
    ds.SetFilterCaseInsensitive(true);
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.SetFilter("NOME like 'a%'");
    EXPECT_EQ(column(ds, "CODIGO").join(',').remove(' '), QString("30,5"));

    // Turning filtering off shows all rows but keeps the filter text.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.Filter(), QString("NOME like 'a%'"));
}

TEST(DataSetFilter, MalformedTextsRaiseAndLeaveTheFilterAsItWas)
{
    DataSet ds("CDS");
    loadFixture(ds);
    ds.SetFilter("EMPRESA = 8");
    ds.SetFiltered(true);
    ASSERT_EQ(ds.RecordCount(), 1);
    // Each bad text raises EDatabaseError, and the previous filter stays in force, both its text
    // and the rows it shows. A quoted non-number compared with the BCD field VALOR is rejected
    // when the filter is set, not when rows are tested.
    for (const char *bad : {"NOME = 'x", "EMPRESA = ", "(EMPRESA = 7", "EMPRESA 7", "NOME = 'a' and", "VALOR = 'abc'"}) {
        EXPECT_THROW(ds.SetFilter(bad), EDatabaseError) << bad;
        EXPECT_EQ(ds.Filter(), QString("EMPRESA = 8"));
        EXPECT_EQ(ds.RecordCount(), 1) << bad;
    }
    // On an open dataset an unknown field name is caught when the filter is set, and the message
    // names the dataset.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.SetFilter("NADA = 1"); }), QString("CDS: Field 'NADA' not found"));

    // Set while closed: checked when filtering starts on the open dataset.
    DataSet closed("C2");
    // On a closed dataset the text isn't parsed, so an incomplete expression is accepted. It
    // raises only when filtering is turned on after loading, and then Filtered stays false with
    // all five rows visible.
    closed.SetFilter("NOME = ");
    closed.SetFiltered(false);
    loadFixture(closed);
    EXPECT_THROW(closed.SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(closed.Filtered());
    EXPECT_EQ(closed.RecordCount(), 5);
}

TEST(DataSetFilter, ValidationLogDuplicateTest)
{
    DataSet log("CdsLog");
    log.SetFieldDefs(TDM::LogFieldDefs());
    log.CreateDataSet();
    // Wraps s in single quotes with any embedded quotes doubled, which the filter parser reads as
    // one quote, as with the quotes in desc.
    auto quoted = [](QString s) { return "'" + s.replace("'", "''") + "'"; };
    // Returns true when the entry was new (and appends it).
    auto report = [&](const QString &tipo, const QString &arq, const QString &desc, int reg) {
        // Filtering is turned off and the filter blanked first, so the new text is applied only
        // when SetFiltered(true) runs.
        log.SetFiltered(false);
        log.SetFilter(" ");
        log.SetFilter(" STATUS = " + quoted("ERRO") + " and TIPOARQUIVO = " + quoted(tipo) + " and ARQUIVO = "
                      + quoted(arq) + " and DESCRICAO = " + quoted(desc));
        log.SetFiltered(true);
        // An empty filtered view means no ERRO entry with the same type, file and description
        // exists yet. REGISTRO is not part of the match, so the second call, with 7, finds the
        // first entry and appends nothing.
        const bool isNew = log.IsEmpty();
        if (isNew) {
            log.Append();
            log.FieldByName("STATUS").SetAsString("ERRO");
            log.FieldByName("TIPOARQUIVO").SetAsString(tipo);
            log.FieldByName("ARQUIVO").SetAsString(arq);
            log.FieldByName("DESCRICAO").SetAsString(desc);
            log.FieldByName("REGISTRO").SetValue(reg);
            log.FieldByName("DATA").SetValue(QDate(2017, 1, 31));
            log.FieldByName("HORA").SetValue(QTime(10, 0, 0));
            log.Post();
        }
        // The filter is cleared on the way out so later reads see every log row.
        log.SetFiltered(false);
        log.SetFilter(" ");
        return isNew;
    };
    const QString tipo = QString::fromUtf8("EXECUÇÃO ORÇAMENTÁRIA");
    const QString desc = QString::fromUtf8("Credor 'José' sem CPF");
    EXPECT_TRUE(report(tipo, "EMPENHO.REM", desc, 3));
    EXPECT_FALSE(report(tipo, "EMPENHO.REM", desc, 7));
    EXPECT_TRUE(report(tipo, "LIQUIDACAO.REM", desc, 2));
    // A description that differs by one trailing character is a new entry, so three of the four
    // calls append.
    EXPECT_TRUE(report(tipo, "EMPENHO.REM", desc + ".", 9));
    EXPECT_EQ(log.RecordCount(), 3);
    log.First();
    // Unfiltered, the first row is the entry from the first call, with REGISTRO 3.
    EXPECT_EQ(log.FieldByName("REGISTRO").AsInteger(), 3);
    EXPECT_EQ(log.FieldByName("DESCRICAO").AsString(), desc);
    EXPECT_EQ(log.FieldByName("HORA").AsString(), QString("10:00:00"));
}

// ---------------------------------------------------------------- indexes

TEST(DataSetIndex, SortsByTypeStablyBothWays)
{
    DataSet ds("CDS");
    loadFixture(ds);
    struct Case { const char *fields; bool desc; const char *codes; };
    // Each case replaces the only index definition. Text sorts character by character ("10" before
    // "2"). NULL sorts first ascending and last descending. Equal keys keep load order in both
    // directions. With "EMPRESA;VALOR" descending, the EMPRESA 7 rows order as 10 and 5 (tied at
    // 1234,5, in load order) and then 2 (NULL VALOR).
    const Case cases[] = {
        {"CODIGO", false, "10,2,30,4,5"},          // text order
        {"EMPRESA", false, "4,10,2,5,30"},          // NULL first, stable among equals
        {"EMPRESA", true, "30,10,2,5,4"},           // equals keep their natural order
        {"VALOR", false, "2,4,30,10,5"},            // numerically
        {"DATA", true, "4,10,5,2,30"},
        {"NOME", false, "30,5,10,2,4"},             // accents and case next to the plain letter
        {"EMPRESA;VALOR", true, "30,10,5,2,4"},
    };
    for (const Case &c : cases) {
        ds.ClearIndexDefs();
        ds.AddIndex("ix", c.fields, c.desc);
        ds.SetIndexName("ix");
        QStringList codes;
        for (const QString &s : column(ds, "CODIGO"))
            codes << s.trimmed();
        EXPECT_EQ(codes.join(','), QString(c.codes)) << c.fields << c.desc;
        EXPECT_EQ(ds.CurrentIndexFields(), QString(c.fields));
        EXPECT_EQ(ds.CurrentIndexDescending(), c.desc);
    }
    // SetIndexFieldNames sorts ascending without a named index, so IndexName is empty. Row "30",
    // whose DATA is NULL, comes first.
    ds.SetIndexFieldNames("DATA");
    EXPECT_EQ(ds.IndexName(), QString());
    EXPECT_EQ(ds.CurrentIndexFields(), QString("DATA"));
    EXPECT_FALSE(ds.CurrentIndexDescending());
    EXPECT_EQ(column(ds, "CODIGO").first().trimmed(), QString("30"));

    // An empty field list returns to load order.
    ds.SetIndexFieldNames("");
    EXPECT_EQ(column(ds, "CODIGO").join(',').remove(' '), QString("10,2,30,4,5"));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.SetIndexName("nada"); }), QString("CDS: Index 'nada' not found"));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.SetIndexFieldNames("NADA"); }), QString("CDS: Field 'NADA' not found"));

    // Filter and index together.
    ds.SetIndexFieldNames("VALOR");
    // With both in force, the filter keeps the EMPRESA 7 rows and the index orders them: row 2
    // with NULL VALOR first, then 10 and 5, tied at 1234,5, in load order.
    ds.SetFilter("EMPRESA = 7");
    ds.SetFiltered(true);
    EXPECT_EQ(column(ds, "CODIGO").join(',').remove(' '), QString("2,10,5"));
}

TEST(DataSetIndex, FindKeyAndLocate)
{
    DataSet ds("CDS");
    loadFixture(ds);
    ds.SetIndexFieldNames("NOME");
    // FindKey looks for an exact, case-sensitive match on the current index fields and moves
    // there. On a miss it returns false and leaves the cursor where it was.
    EXPECT_TRUE(ds.FindKey({"banana"}));
    EXPECT_EQ(ds.FieldByName("CODIGO").AsString().trimmed(), QString("2"));
    EXPECT_FALSE(ds.FindKey({"Banana"}));
    EXPECT_EQ(ds.FieldByName("CODIGO").AsString().trimmed(), QString("2"));  // stays

    ds.SetIndexFieldNames("CODIGO");
    // CODIGO keys match without the CHAR padding.
    EXPECT_TRUE(ds.FindKey({"30"}));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString("Abacaxi"));

    // Locate needs no index and takes several fields separated by ';', with one value each.
    // Integer and Decimal values compare by number. Rows 10 and 5 both match here, and row 10 is
    // chosen.
    EXPECT_TRUE(ds.Locate("EMPRESA;VALOR", {Value(7), Value(Decimal{123450, 2})}));
    EXPECT_EQ(ds.FieldByName("CODIGO").AsString().trimmed(), QString("10"));
    // Field names are case-insensitive, and an empty Value matches NULL, which finds row 4.
    EXPECT_TRUE(ds.Locate("empresa", {Value()}));
    EXPECT_EQ(ds.FieldByName("CODIGO").AsString().trimmed(), QString("4"));
    EXPECT_FALSE(ds.Locate("EMPRESA", {Value(99)}));

    ds.SetIndexFieldNames("");
    // FindKey raises when there are no current index fields.
    EXPECT_THROW(ds.FindKey({"x"}), EDatabaseError);
}

// ---------------------------------------------------------------- editing

TEST(DataSetEdit, AppendInsertEditCancelDeleteEmpty)
{
    DataSet ds("CDS");
    ds.SetFieldDefs({{"ID", FieldType::Integer}, {"NOME", FieldType::String, 5}, {"F", FieldType::FixedChar, 4}});
    ds.CreateDataSet();
    // Append, set and Post adds each row at the end and leaves the cursor on it, so RecNo is 3
    // after three calls.
    auto add = [&](int id, const char *nome) {
        ds.Append();
        ds.FieldByName("ID").SetValue(id);
        ds.FieldByName("NOME").SetAsString(nome);
        ds.Post();
    };
    add(1, "um");
    add(2, "dois");
    add(3, "tres");
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(column(ds, "ID").join(','), QString("1,2,3"));

    ds.SetRecNo(2);
    // Insert places the new row before the current one. Inserting at row 2 gives ID order 1,9,2,3,
    // and the cursor stays on the new row.
    ds.Insert();
    EXPECT_EQ(ds.DataSetState(), DataSet::State::Insert);
    ds.FieldByName("ID").SetAsString("9");
    ds.FieldByName("NOME").SetAsString("longo demais");  // cut to the field size
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString("longo"));
    EXPECT_EQ(column(ds, "ID").join(','), QString("1,9,2,3"));

    ds.SetRecNo(3);
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("DOIS");
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString("DOIS"));
    // Cancel restores the values the row had before Edit.
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString("dois"));
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("");  // empty text is NULL
    ds.FieldByName("F").SetAsString("ab");
    ds.Next();  // posts
    ds.SetRecNo(3);
    EXPECT_TRUE(ds.FieldByName("NOME").IsNull());
    EXPECT_EQ(ds.FieldByName("F").AsString(), QString("ab"));

    // Row 3 holds ID 2, so deleting it leaves 1,9,3.
    ds.Delete();
    EXPECT_EQ(column(ds, "ID").join(','), QString("1,9,3"));
    ds.Last();
    // Deleting the last row moves the cursor to the new last row: RecNo 2, ID 9.
    ds.Delete();
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 9);
    // StorageRowCount and StorageValue read the stored rows by zero-based index, apart from the
    // cursor.
    EXPECT_EQ(ds.StorageRowCount(), 2);
    EXPECT_EQ(ds.StorageValue(1, 0).toInt64(), 9);

    ds.Append();
    ds.Delete();  // drops the pending insert only
    EXPECT_EQ(ds.RecordCount(), 2);

    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    ds.Edit();  // on an empty dataset: inserts
    EXPECT_EQ(ds.DataSetState(), DataSet::State::Insert);
    ds.FieldByName("ID").SetValue(5);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST(DataSetEdit, PostedRowsFollowTheFilterAndTheIndex)
{
    DataSet ds("CDS");
    loadFixture(ds);
    ds.SetIndexFieldNames("CODIGO");
    ds.SetFilter("EMPRESA = 7");
    ds.SetFiltered(true);
    // An appended row is placed by the index, not at the end, so CODIGO "1" sorts first. It is
    // also counted in storage, giving six rows.
    ds.Append();
    ds.FieldByName("CODIGO").SetAsString("1");
    ds.FieldByName("EMPRESA").SetValue(7);
    ds.Post();
    EXPECT_EQ(column(ds, "CODIGO").join(',').remove(' '), QString("1,10,2,5"));
    EXPECT_EQ(ds.StorageRowCount(), 6);

    ds.First();
    ds.Edit();
    ds.FieldByName("EMPRESA").SetValue(8);  // no longer seen
    ds.Post();
    // Post re-applies the filter, so the edited row leaves the view at once and 4 visible rows
    // become 3.
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 6);
}
