/*
 * Checks ORDENA_GRID against an in-memory log dataset. A first click on a field sorts it
 * ascending, a repeated click toggles the direction, another field starts ascending again, and the
 * cursor ends on the first record. Index definitions are made once per field and direction and
 * then reused. A missing or closed dataset is left untouched, and an unknown field raises
 * EDatabaseError with the current index kept.
 */
#include "OrdenaGrid.h"
#include "db/Exceptions.h"
#include <gtest/gtest.h>

using namespace db;

namespace {

class OrdenaGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.SetFieldDefs({{"REGISTRO", FieldType::Integer}, {"DESCRICAO", FieldType::FixedChar, 5000}});
        log.CreateDataSet();
        // The rows are out of order; 4, 30, 200 also tells numeric from text ordering, where "200"
        // would come before "30" and "4".
        const std::pair<int, const char *> rows[] = {{30, "beta"}, {4, "Alfa"}, {200, "gama"}};
        for (const auto &[reg, desc] : rows) {
            log.Append();
            log.FieldByName("REGISTRO").SetValue(reg);
            log.FieldByName("DESCRICAO").SetAsString(desc);
            log.Post();
        }
    }

    QString order(const char *field)
    {
        QStringList out;
        for (log.First(); !log.Eof(); log.Next())
            out << log.FieldByName(field).AsString();
        // Returns the cursor to the first record so that reading leaves no trace for the next
        // check.
        log.First();
        return out.join(',');
    }

    DataSet log{"CdsLog"};
};

} // namespace

TEST_F(OrdenaGridTest, RepeatedClicksToggleAndAnotherColumnStartsAscending)
{
    struct Click { const char *field; const char *order; const char *index; };
    const Click clicks[] = {
        {"REGISTRO", "4,30,200", "idxREGISTROAsc"},
        {"REGISTRO", "200,30,4", "idxREGISTRODec"},
        {"REGISTRO", "4,30,200", "idxREGISTROAsc"},
        {"DESCRICAO", "Alfa,beta,gama", "idxDESCRICAOAsc"},
        {"DESCRICAO", "gama,beta,Alfa", "idxDESCRICAODec"},
        {"REGISTRO", "4,30,200", "idxREGISTROAsc"},
    };
    for (const Click &c : clicks) {
        // Starting from the last record lets RecNo() == 1 and Bof() prove that ORDENA_GRID moves
        // back to the top.
        log.Last();
        ORDENA_GRID(nullptr, &log, c.field);
        EXPECT_EQ(log.RecNo(), 1) << c.index;
        EXPECT_TRUE(log.Bof());
        EXPECT_EQ(log.IndexName(), QString(c.index));
        // There are still two definitions after six clicks, so index defs are reused and not added
        // on each click.
        ASSERT_EQ(log.IndexDefs().size(), 2u);
        EXPECT_EQ(order(c.field), QString(c.order)) << c.index;
    }
    const auto &defs = log.IndexDefs();
    EXPECT_EQ(defs[0].name, QString("idxREGISTROAsc"));
    EXPECT_FALSE(defs[0].descending);
    EXPECT_EQ(defs[1].name, QString("idxREGISTRODec"));
    EXPECT_TRUE(defs[1].descending);
    EXPECT_EQ(defs[1].fields, QString("REGISTRO"));
}

TEST_F(OrdenaGridTest, AFieldAlreadyOrderedByFieldNamesGoesDescending)
{
    // An order set through IndexFieldNames counts as ascending on that field, so the click goes
    // descending and clears IndexFieldNames.
    log.SetIndexFieldNames("REGISTRO");
    ORDENA_GRID(nullptr, &log, "REGISTRO");
    EXPECT_EQ(log.IndexName(), QString("idxREGISTRODec"));
    EXPECT_EQ(log.IndexFieldNames(), QString());
    EXPECT_EQ(order("REGISTRO"), QString("200,30,4"));
}

TEST_F(OrdenaGridTest, LeavesMissingOrClosedDatasetsAlone)
{
    DataSet other("Cds");
    ORDENA_GRID(&log, nullptr, "REGISTRO");
    // other was never created as a dataset, so it is closed and the call changes nothing.
    ORDENA_GRID(&log, &other, "REGISTRO");
    EXPECT_TRUE(other.IndexDefs().empty());
    EXPECT_TRUE(log.IndexDefs().empty());

    // Only the data source's dataset is sorted.
    ORDENA_GRID(&other, &log, "REGISTRO");
    EXPECT_EQ(log.IndexName(), QString("idxREGISTROAsc"));
    EXPECT_TRUE(other.IndexDefs().empty());

    EXPECT_THROW(ORDENA_GRID(nullptr, &log, "NADA"), EDatabaseError);
    EXPECT_EQ(log.IndexName(), QString("idxREGISTROAsc"));  // unchanged
}
