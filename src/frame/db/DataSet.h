#pragma once
// In-memory dataset: the whole result of a query (or rows appended in
// memory), walked with First/Next/Eof, read by field name, narrowed by a
// client-side filter and ordered by sort indexes.
#include "db/Value.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;   // characters for text fields
    int scale = 0;  // decimals for BCD
    bool required = false;
};

struct IndexDef {
    QString name;
    QString fields;          // "A;B"
    bool descending = false; // the "descending" index option
};

class DataSet;

// Handle to one column of a dataset, reading and writing the current row.
class Field {
public:
    Field(DataSet *ds, int index) : m_ds(ds), m_index(index) {}
    const QString &FieldName() const;
    FieldType DataType() const;
    int Size() const;
    int Index() const { return m_index; }

    bool IsNull() const;
    Value AsValue() const;
    QString AsString() const;    // see Value::toString; CHAR keeps its blanks
    int AsInteger() const;       // EConvertError when not a whole number
    int64_t AsLargeInt() const;
    double AsFloat() const;
    Decimal AsBCD() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;

    // Only in Insert/Edit state (EDatabaseError "Dataset not in edit or insert mode").
    void SetValue(const Value &v);
    void SetAsString(const QString &text);  // converted to the field's type
    void Clear();

private:
    DataSet *m_ds;
    int m_index;
};

// Runs a command text and fills the dataset (see db::ConnectionProvider).
class Provider {
public:
    virtual ~Provider() = default;
    virtual void fill(DataSet &ds, const QString &commandText, const std::vector<Value> &params) = 0;
};

class DataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(QString name = QString());
    ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    const QString &Name() const;

    // ---- structure
    void SetFieldDefs(std::vector<FieldDef> defs);   // only while closed
    const std::vector<FieldDef> &FieldDefs() const;
    void CreateDataSet();                            // opens empty with the field defs
    int FieldCount() const;
    Field Fields(int index);
    // EDatabaseError "<dataset name>: Field '<name>' not found" when absent.
    Field FieldByName(const QString &name);
    int FieldIndex(const QString &name) const;       // -1 when absent; case-insensitive

    // ---- provider and command text
    void SetProvider(Provider *provider);
    void SetCommandText(const QString &sql);
    const QString &CommandText() const;
    void SetParams(std::vector<Value> params);       // bound parameters of the command text
    void Open();    // through the provider; already open: nothing
    void Close();   // drops the rows (keeps the field defs)
    bool Active() const;
    State DataSetState() const;

    // ---- navigation, through the current filter and index
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;
    bool Bof() const;
    int RecNo() const;          // 1-based; 0 when empty
    void SetRecNo(int recNo);
    int RecordCount() const;    // rows seen through the filter
    bool IsEmpty() const;

    // ---- editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void EmptyDataSet();

    // ---- filter: expressions such as " EMPRESA = '7' ",
    // " STATUS = 'ERRO' and ARQUIVO = 'X.REM' ", " RECEITA LIKE '11%' ",
    // " (RECEITA LIKE '%a%') or (NOME LIKE '%a%')"; '' doubles a quote.
    // A blank text is no filter. A malformed one raises EDatabaseError when
    // filtering is switched on.
    void SetFilter(const QString &expression);
    const QString &Filter() const;
    void SetFiltered(bool on);
    bool Filtered() const;
    void SetFilterCaseInsensitive(bool on);

    // ---- indexes
    void AddIndex(const QString &name, const QString &fields, bool descending = false);
    const std::vector<IndexDef> &IndexDefs() const;
    void ClearIndexDefs();
    void SetIndexName(const QString &name);      // "" = natural order
    const QString &IndexName() const;
    void SetIndexFieldNames(const QString &fields); // "A;B" ascending; "" = natural order
    const QString &IndexFieldNames() const;
    QString CurrentIndexFields() const;           // fields of the index in use
    bool CurrentIndexDescending() const;
    // Search on the current index's fields; true and positioned when found.
    bool FindKey(const std::vector<QString> &keyValues);
    // Search by field values (case-sensitive, exact); true and positioned when found.
    bool Locate(const QString &fields, const std::vector<Value> &values);

    // ---- fast filling, used by providers (no per-cell QString for text)
    void BeginLoad(std::vector<FieldDef> defs);  // closes, replaces the structure
    void LoadAppendRow();                        // new row, all NULL
    void LoadSetInt(int col, int64_t v);         // SmallInt, Integer, BigInt, BCD units
    void LoadSetDouble(int col, double v);
    void LoadSetText1252(int col, const char *bytes, size_t n);  // String, FixedChar, Memo
    void LoadSetText(int col, const QString &v);
    void LoadSetBytes(int col, const char *bytes, size_t n);     // Blob
    void LoadSetDate(int col, QDate v);
    void LoadSetTime(int col, QTime v);
    void LoadSetDateTime(int col, QDateTime v);
    void LoadSetBool(int col, bool v);
    void EndLoad();                              // active, on the first row

    // Raw access by storage row for the XML writer and the grid model.
    int StorageRowCount() const;
    Value StorageValue(int storageRow, int col) const;
    int CurrentStorageRow() const;               // -1 when none

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
