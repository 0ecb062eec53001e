/*
 * Implements the Firebird access layer on the client library's OO API. A Connection attaches
 * through the dispatcher with a DPB built from its params. Statements pass through prepare,
 * bindInput and describeOutput, then execute or openCursor. Without an explicit transaction, each
 * call starts a read-committed transaction of its own, commits it on success and rolls it back on
 * failure. An explicit transaction is shared, and its cursors are closed before it ends. Query
 * loads every row into a DataSet, OpenCursor returns a Cursor registered with its Connection, and
 * ExecuteScript splits and runs scripts. Failures surface as EIBInterBaseError through
 * Status::check.
 */
#include "db/Firebird.h"
#include "db/FbClient.h"
#include "db/Win1252.h"
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

using namespace Firebird;

namespace db {

// ---------------------------------------------------------------- login

namespace {
// Guards the default login that buildDpb falls back on. setConfiguredLogin replaces both values
// under the lock, so a reader never pairs the user of one call with the password of another.
QMutex g_loginMutex;
QString g_user = QStringLiteral("MPMCZQW5");
QString g_password = QStringLiteral("mvrk");
} // namespace

QString configuredUser()
{
    QMutexLocker lock(&g_loginMutex);
    return g_user;
}

QString configuredPassword()
{
    QMutexLocker lock(&g_loginMutex);
    return g_password;
}

void setConfiguredLogin(const QString &user, const QString &password)
{
    QMutexLocker lock(&g_loginMutex);
    g_user = user;
    g_password = password;
}

// ---------------------------------------------------------------- helpers

namespace {

using fb::Client;
using fb::Status;

// Sent in every DPB, for attach, create and drop alike.
constexpr int kConnectTimeoutSeconds = 10;
// Character set ids as the server numbers them; readBlob, bindInput and describeOutput compare
// metadata against them.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetWin1252 = 53;
// Example: ISC_DATE 0 maps to Julian day 2400001, and 2000-01-01 (Julian day 2451545) maps to
// ISC_DATE 51544.
constexpr int kJulianDayOfIscEpoch = 2400001;  // 17 Nov 1858, day 0 of ISC_DATE

// Read-write, read committed with record versions, waiting on locks. Both own and explicit
// transactions use it.
const unsigned char kReadCommittedTpb[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
};

// How a result column is read; decided once per statement.
enum class Kind {
    FixedText, VaryingText, FixedUtf8, VaryingUtf8,
    Short, Long, Int64, Float, Double,
    Date, Time, Timestamp, TextBlob, Blob, Boolean,
};

// Offsets point into the statement's output buffer as the metadata gives them. length is in bytes,
// not characters.
struct Column {
    Kind kind;
    unsigned offset;
    unsigned nullOffset;
    unsigned length;
    unsigned charset;
};

// UNICODE_FSS is decoded as UTF-8 too.
bool isUtf8(unsigned charset) { return charset == kCharsetUtf8 || charset == kCharsetUnicodeFss; }

QDate iscToDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianDayOfIscEpoch); }
// ISC_TIME counts tenths of milliseconds, so dividing by 10 gives milliseconds, e.g. 12:00:00 =
// 432000000 becomes 43200000 ms.
QTime iscToTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
// Timestamps carry no zone; UTC keeps the wall-clock value whole (no local
// daylight-saving gap can shift a midnight).
QDateTime iscToDateTime(const ISC_TIMESTAMP &ts)
{
    return QDateTime(iscToDate(ts.timestamp_date), iscToTime(ts.timestamp_time), Qt::UTC);
}
// Inverse of iscToDate; invalid dates never get here, because boundAsNull sends them as NULL.
ISC_DATE dateToIsc(QDate d) { return ISC_DATE(d.toJulianDay() - kJulianDayOfIscEpoch); }
// Multiplies milliseconds back up to tenths of milliseconds.
ISC_TIME timeToIsc(QTime t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// memcpy reads at any offset of the message buffer without requiring alignment for T.
template <typename T>
T readAt(const unsigned char *buffer, unsigned offset)
{
    T v;
    std::memcpy(&v, buffer + offset, sizeof v);
    return v;
}

template <typename T>
void writeAt(unsigned char *buffer, unsigned offset, T v)
{
    std::memcpy(buffer + offset, &v, sizeof v);
}

// Drops an interface after a failed close/free/commit, which leave it alive.
template <typename T>
void releaseQuietly(T *&p)
{
    // release drops the reference without any server call and nulls the caller's pointer.
    if (p) {
        p->release();
        p = nullptr;
    }
}

ITransaction *startTransaction(Status &st, IAttachment *att)
{
    // check raises on failure, so a null transaction is never returned.
    ITransaction *tra = att->startTransaction(st.get(), sizeof kReadCommittedTpb, kReadCommittedTpb);
    st.check();
    return tra;
}

void commitTransaction(Status &st, ITransaction *&tra)
{
    // A null pointer means there is no own transaction, e.g. when the explicit one is in use, so
    // there is nothing to commit.
    if (!tra)
        return;
    tra->commit(st.get());
    // On a failed commit, a second Status runs the rollback so st still holds the commit's error
    // for the raise below.
    if (st.failed()) {
        // The failure is raised; the transaction is rolled back and dropped.
        Status st2(st.client());
        tra->rollback(st2.get());
        if (st2.failed())
            tra->release();
        // The pointer is cleared before raising, so a caller's rollbackQuietly in its catch block
        // finds nothing left to end.
        tra = nullptr;
        st.check();
    }
    // After a successful commit the interface is gone, so only the pointer needs clearing.
    tra = nullptr;
}

void rollbackQuietly(const Client &client, ITransaction *&tra)
{
    // Never raises: a failed rollback only drops the handle. This makes it usable inside catch
    // blocks and destructors.
    if (!tra || client.exiting()) {
        tra = nullptr;
        return;
    }
    Status st(client);
    tra->rollback(st.get());
    if (st.failed())
        tra->release();
    tra = nullptr;
}

// Reads a whole blob into memory in 32 KB chunks within tra.
QByteArray readBlob(Status &st, IAttachment *att, ITransaction *tra, ISC_QUAD id, bool text, unsigned charset)
{
    // Text stored in another character set comes converted to WIN1252.
    unsigned char bpb[16];
    unsigned bpbLength = 0;
    // Only text blobs in some other character set get the 13-byte BPB asking the server to
    // convert. Text in WIN1252, NONE, OCTETS or UTF-8 is read as stored.
    if (text && charset != kCharsetWin1252 && charset != kCharsetNone && charset != kCharsetOctets &&
        !isUtf8(charset)) {
        const unsigned char b[] = {isc_bpb_version1,
                                   isc_bpb_source_type, 1, 1,
                                   isc_bpb_source_interp, 1, (unsigned char)charset,
                                   isc_bpb_target_type, 1, 1,
                                   isc_bpb_target_interp, 1, (unsigned char)kCharsetWin1252};
        std::memcpy(bpb, b, sizeof b);
        bpbLength = sizeof b;
    }
    IBlob *blob = att->openBlob(st.get(), tra, &id, bpbLength, bpbLength ? bpb : nullptr);
    st.check();
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the chunk was filled mid-segment; both results append and keep
        // reading until RESULT_NO_DATA.
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            data.append(chunk, got);
            continue;
        }
        if (r == IStatus::RESULT_NO_DATA)
            break;
        // The blob is released before raising, since nothing else holds it.
        releaseQuietly(blob);
        st.check();
        break;
    }
    blob->close(st.get());
    if (st.failed()) {
        releaseQuietly(blob);
        st.check();
    }
    return data;
}

// Creates a blob in tra and writes data in 32 KB segments, then returns its id for binding.
// Example: 70000 bytes are written as 32768, 32768 and 4464; empty data writes no segment.
ISC_QUAD writeBlob(Status &st, IAttachment *att, ITransaction *tra, const QByteArray &data)
{
    ISC_QUAD id{};
    IBlob *blob = att->createBlob(st.get(), tra, &id, 0, nullptr);
    st.check();
    constexpr qsizetype kSegment = 32768;
    for (qsizetype pos = 0; pos < data.size(); pos += kSegment) {
        const unsigned n = unsigned(std::min(kSegment, data.size() - pos));
        blob->putSegment(st.get(), n, data.constData() + pos);
        if (st.failed()) {
            releaseQuietly(blob);
            st.check();
        }
    }
    blob->close(st.get());
    if (st.failed()) {
        releaseQuietly(blob);
        st.check();
    }
    return id;
}

// One prepared statement with its bound input and its output layout.
struct Prepared {
    explicit Prepared(const Client &c) : client(c) {}
    // Frees the statement, then the metadata. A failed free only drops the handle, and at process
    // exit nothing is called.
    ~Prepared()
    {
        if (client.exiting())
            return;
        if (stmt) {
            Status st(client);
            stmt->free(st.get());
            if (st.failed())
                stmt->release();
        }
        releaseQuietly(inMeta);
        releaseQuietly(outMeta);
    }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    // A reference is enough because loaded clients stay in the loader's map and are never
    // unloaded.
    const Client &client;
    IStatement *stmt = nullptr;
    // One of the isc_info_sql_stmt_* codes from getType; it decides between openCursor and
    // execute.
    unsigned type = 0;
    // Stays null when the statement has no parameters, and inData() then passes nullptr.
    IMessageMetadata *inMeta = nullptr;
    std::vector<unsigned char> inBuffer;
    IMessageMetadata *outMeta = nullptr;
    std::vector<unsigned char> outBuffer;
    std::vector<Column> columns;
    std::vector<FieldDef> fields;

    unsigned char *inData() { return inBuffer.empty() ? nullptr : inBuffer.data(); }

    // Only SELECT statements open a result set; EXECUTE PROCEDURE with outputs runs through
    // execute into outBuffer.
    bool returnsCursor() const
    {
        return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }
};

// Builds one Column read plan and one FieldDef per output column. outBuffer is sized to the whole
// message, so fetches and executes write straight into it.
void describeOutput(Status &st, Prepared &p)
{
    p.outMeta = p.stmt->getOutputMetadata(st.get());
    st.check();
    const unsigned count = p.outMeta->getCount(st.get());
    st.check();
    p.outBuffer.assign(p.outMeta->getMessageLength(st.get()), 0);
    st.check();
    p.columns.reserve(count);
    p.fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned rawType = p.outMeta->getType(st.get(), i);
        const int subType = p.outMeta->getSubType(st.get(), i);
        const unsigned length = p.outMeta->getLength(st.get(), i);
        const int scale = p.outMeta->getScale(st.get(), i);
        const unsigned charset = p.outMeta->getCharSet(st.get(), i);
        const unsigned offset = p.outMeta->getOffset(st.get(), i);
        const unsigned nullOffset = p.outMeta->getNullOffset(st.get(), i);
        const char *alias = p.outMeta->getAlias(st.get(), i);
        st.check();

        FieldDef def;
        def.name = win1252::decode(std::string_view(alias ? alias : ""));
        def.required = !p.outMeta->isNullable(st.get(), i);
        st.check();
        Column col{Kind::VaryingText, offset, nullOffset, length, charset};
        // The low bit of an SQL type is the nullable flag; clearing it leaves the plain type.
        const unsigned type = rawType & ~1u;
        // Field sizes count characters, e.g. a UTF8 CHAR(10) reports 40 bytes, giving size 10.
        const unsigned bytesPerChar = charset == kCharsetUtf8 ? 4 : charset == kCharsetUnicodeFss ? 3 : 1;
        // Negative scales turn integers into BCD, e.g. NUMERIC(9,2) stored as LONG with scale -2
        // gives BCD scale 2 and size 9. Sizes 4/9/18 follow the storage width.
        auto integer = [&](Kind k, FieldType plain) {
            col.kind = k;
            if (scale < 0) {
                def.type = FieldType::BCD;
                def.scale = -scale;
                def.size = k == Kind::Short ? 4 : k == Kind::Long ? 9 : 18;
            } else {
                def.type = plain;
            }
        };
        switch (type) {
        case SQL_TEXT:
            col.kind = isUtf8(charset) ? Kind::FixedUtf8 : Kind::FixedText;
            def.type = FieldType::FixedChar;
            def.size = int(length / bytesPerChar);
            break;
        case SQL_VARYING:
            col.kind = isUtf8(charset) ? Kind::VaryingUtf8 : Kind::VaryingText;
            def.type = FieldType::String;
            def.size = int(length / bytesPerChar);
            break;
        case SQL_SHORT: integer(Kind::Short, FieldType::SmallInt); break;
        case SQL_LONG: integer(Kind::Long, FieldType::Integer); break;
        case SQL_INT64: integer(Kind::Int64, FieldType::BigInt); break;
        case SQL_FLOAT: col.kind = Kind::Float; def.type = FieldType::Float; break;
        case SQL_DOUBLE:
        // SQL_D_FLOAT is read the same way as a double.
        case SQL_D_FLOAT: col.kind = Kind::Double; def.type = FieldType::Float; break;
        case SQL_TYPE_DATE: col.kind = Kind::Date; def.type = FieldType::Date; break;
        case SQL_TYPE_TIME: col.kind = Kind::Time; def.type = FieldType::Time; break;
        case SQL_TIMESTAMP: col.kind = Kind::Timestamp; def.type = FieldType::DateTime; break;
        case SQL_BOOLEAN: col.kind = Kind::Boolean; def.type = FieldType::Boolean; break;
        // Only blob sub-type text becomes a Memo; every other sub-type is read as raw bytes.
        case SQL_BLOB:
            if (subType == isc_blob_text) {
                col.kind = Kind::TextBlob;
                def.type = FieldType::Memo;
            } else {
                col.kind = Kind::Blob;
                def.type = FieldType::Blob;
            }
            break;
        default:
            // Any other type ends the describe with isc_dsql_datatype_err.
            fb::raise(isc_dsql_datatype_err,
                      QStringLiteral("Tipo de dado %1 da coluna %2 não suportado.").arg(type).arg(def.name));
        }
        // A repeated name gets "_1", "_2"... as the dataset layer names them,
        // so each column stays reachable by name.
        const QString base = def.name;
        // Tries suffixes on the original name until none matches case-insensitively, e.g. ID, id
        // gives ID, id_1; if ID_1 already exists, the next try is id_2.
        for (int n = 1; std::any_of(p.fields.begin(), p.fields.end(), [&](const FieldDef &f) {
                 return f.name.compare(def.name, Qt::CaseInsensitive) == 0;
             });
             ++n)
            def.name = base + QLatin1Char('_') + QString::number(n);
        p.columns.push_back(col);
        p.fields.push_back(std::move(def));
    }
}

// Binds one parameter; `meta`/`buffer` are the final layout, `orig` the
// statement's own description (to know where a BLOB is expected).
// NULL, or a date or time that is no value (an empty date field).
bool boundAsNull(const Value::Storage &v)
{
    // std::monostate is a NULL value.
    if (std::holds_alternative<std::monostate>(v))
        return true;
    if (auto d = std::get_if<QDate>(&v))
        return !d->isValid();
    if (auto t = std::get_if<QTime>(&v))
        return !t->isValid();
    if (auto dt = std::get_if<QDateTime>(&v))
        return !dt->isValid();
    return false;
}

// The type, length, scale and charset chosen for one input parameter in the final message.
struct ParamSlot {
    unsigned type;
    unsigned length;
    int scale;
    unsigned charset;
};

// Rebuilds the statement's input message with types taken from the bound values, so the server
// converts them to the column types. The first pass sets every slot (writing blob parameters so
// their ids exist); the second pass writes the values at the offsets of the built metadata.
void bindInput(Status &st, IAttachment *att, ITransaction *tra, Prepared &p, const std::vector<Value> &params)
{
    IMessageMetadata *orig = p.stmt->getInputMetadata(st.get());
    st.check();
    struct Guard {
        IMessageMetadata *m;
        // Releases the statement's own metadata on every exit, including raises.
        ~Guard() { m->release(); }
    } origGuard{orig};
    const unsigned count = orig->getCount(st.get());
    st.check();
    // The parameter count must match exactly before anything is written.
    if (count != params.size())
        fb::raise(isc_dsql_wrong_param_num,
                  QStringLiteral("Wrong number of parameters (expected %1, got %2)").arg(count).arg(params.size()));
    // With no parameters inMeta stays null, and execute/openCursor get a null message.
    if (count == 0)
        return;

    // Text and bytes first, so that BLOB ids and lengths are known.
    std::vector<QByteArray> bytes(count);
    std::vector<ISC_QUAD> blobIds(count);
    std::vector<ParamSlot> paramLayout(count);

    IMetadataBuilder *builder = orig->getBuilder(st.get());
    st.check();
    struct BuilderGuard {
        IMetadataBuilder *b;
        ~BuilderGuard() { b->release(); }
    } builderGuard{builder};

    for (unsigned i = 0; i < count; ++i) {
        // Only the statement's own description says whether a BLOB is expected; the value's type
        // decides everything else.
        const unsigned origType = orig->getType(st.get(), i) & ~1u;
        st.check();
        const bool wantsBlob = origType == SQL_BLOB;
        ParamSlot s{origType, orig->getLength(st.get(), i), orig->getScale(st.get(), i),
                    orig->getCharSet(st.get(), i)};
        st.check();
        const Value::Storage &v = params[i].storage();
        if (boundAsNull(v)) {
            // A NULL keeps the statement's own type. An untyped slot, as in "? IS NULL", gets a
            // concrete one-byte VARCHAR.
            if (s.type == SQL_NULL) {  // "? IS NULL": any type will do
                s = {SQL_VARYING, 1, 0, kCharsetWin1252};
            }
        } else if (std::holds_alternative<int64_t>(v)) {
            s = {SQL_INT64, 8, 0, kCharsetNone};
        } else if (auto dec = std::get_if<Decimal>(&v)) {
            // Decimals travel as scaled INT64, e.g. units 1250 with scale 2 is 12.50.
            s = {SQL_INT64, 8, -dec->scale, kCharsetNone};
        } else if (std::holds_alternative<double>(v)) {
            s = {SQL_DOUBLE, 8, 0, kCharsetNone};
        } else if (auto text = std::get_if<QString>(&v)) {
            // Text goes as WIN1252 bytes. A BLOB slot gets the bytes written now in tra and binds
            // the id; otherwise a VARCHAR sized to the bytes, at least 1.
            bytes[i] = win1252::encode(*text);
            if (wantsBlob) {
                blobIds[i] = writeBlob(st, att, tra, bytes[i]);
                s = {SQL_BLOB, 8, 0, s.charset};
            } else {
                s = {SQL_VARYING, unsigned(std::max<qsizetype>(1, bytes[i].size())), 0, kCharsetWin1252};
            }
        } else if (auto raw = std::get_if<QByteArray>(&v)) {
            bytes[i] = *raw;
            if (wantsBlob) {
                blobIds[i] = writeBlob(st, att, tra, bytes[i]);
                s = {SQL_BLOB, 8, 0, s.charset};
            } else {
                // Raw bytes bound to a non-blob slot go as OCTETS, so no character conversion
                // applies.
                s = {SQL_VARYING, unsigned(std::max<qsizetype>(1, bytes[i].size())), 0, kCharsetOctets};
            }
        } else if (std::holds_alternative<QDate>(v)) {
            s = {SQL_TYPE_DATE, 4, 0, kCharsetNone};
        } else if (std::holds_alternative<QTime>(v)) {
            s = {SQL_TYPE_TIME, 4, 0, kCharsetNone};
        } else if (std::holds_alternative<QDateTime>(v)) {
            s = {SQL_TIMESTAMP, 8, 0, kCharsetNone};
        } else if (std::holds_alternative<bool>(v)) {
            s = {SQL_BOOLEAN, 1, 0, kCharsetNone};
        }
        // OR-ing 1 marks every slot nullable, so the null indicator written below is honoured.
        builder->setType(st.get(), i, s.type | 1);
        builder->setLength(st.get(), i, s.length);
        builder->setScale(st.get(), i, s.scale);
        builder->setCharSet(st.get(), i, s.charset);
        st.check();
        paramLayout[i] = s;
    }

    // The final metadata fixes offsets; the buffer starts zeroed, so NULL slots hold zero bytes.
    p.inMeta = builder->getMetadata(st.get());
    st.check();
    p.inBuffer.assign(p.inMeta->getMessageLength(st.get()), 0);
    st.check();
    unsigned char *buf = p.inBuffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned offset = p.inMeta->getOffset(st.get(), i);
        const unsigned nullOffset = p.inMeta->getNullOffset(st.get(), i);
        st.check();
        const Value::Storage &v = params[i].storage();
        if (boundAsNull(v)) {
            // An indicator of -1 means NULL; the value bytes are not written.
            writeAt<short>(buf, nullOffset, -1);
            continue;
        }
        writeAt<short>(buf, nullOffset, 0);
        const ParamSlot &s = paramLayout[i];
        if (s.type == SQL_BLOB) {
            writeAt(buf, offset, blobIds[i]);
        } else if (s.type == SQL_VARYING) {
            const QByteArray &b = bytes[i];
            // A VARCHAR holds at most 32765 bytes, so longer text is raised here with the
            // parameter's 1-based position.
            if (b.size() > 32765)
                fb::raise(isc_random, QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes).")
                                          .arg(i + 1).arg(b.size()));
            // VARCHAR layout: a 2-byte length followed by the bytes.
            writeAt<unsigned short>(buf, offset, (unsigned short)b.size());
            std::memcpy(buf + offset + 2, b.constData(), size_t(b.size()));
        } else if (auto n = std::get_if<int64_t>(&v)) {
            writeAt<int64_t>(buf, offset, *n);
        } else if (auto dec = std::get_if<Decimal>(&v)) {
            // Only the raw units are written; the scale is already in the metadata.
            writeAt<int64_t>(buf, offset, dec->units);
        } else if (auto d = std::get_if<double>(&v)) {
            writeAt<double>(buf, offset, *d);
        } else if (auto date = std::get_if<QDate>(&v)) {
            writeAt<ISC_DATE>(buf, offset, dateToIsc(*date));
        } else if (auto time = std::get_if<QTime>(&v)) {
            writeAt<ISC_TIME>(buf, offset, timeToIsc(*time));
        } else if (auto dt = std::get_if<QDateTime>(&v)) {
            ISC_TIMESTAMP ts{dateToIsc(dt->date()), timeToIsc(dt->time())};
            writeAt(buf, offset, ts);
        } else if (auto flag = std::get_if<bool>(&v)) {
            writeAt<FB_BOOLEAN>(buf, offset, *flag ? FB_TRUE : FB_FALSE);
        }
    }
}

// Decodes a text cell of a row buffer.
QString cellText(const Column &c, const unsigned char *buf)
{
    const char *data;
    size_t n;
    // CHAR cells use all their padded bytes, while VARCHAR cells start with a 2-byte length.
    if (c.kind == Kind::FixedText || c.kind == Kind::FixedUtf8) {
        data = reinterpret_cast<const char *>(buf + c.offset);
        n = c.length;
    } else {
        n = readAt<unsigned short>(buf, c.offset);
        data = reinterpret_cast<const char *>(buf + c.offset + 2);
    }
    if (c.kind == Kind::FixedUtf8) {
        // A UTF-8 CHAR(n) is padded to 4n bytes; keep n characters.
        QString s = QString::fromUtf8(data, qsizetype(n)).trimmed();
        const int chars = int(c.length / (c.charset == kCharsetUtf8 ? 4 : 3));
        return s.leftJustified(chars, QLatin1Char(' '), true);
    }
    if (c.kind == Kind::VaryingUtf8)
        return QString::fromUtf8(data, qsizetype(n));
    // Everything else, including NONE and OCTETS text, is decoded as WIN1252.
    return win1252::decode(std::string_view(data, n));
}

// Converts one cell for Cursor::Get; blobs are read on demand within the given transaction.
Value cellValue(Status &st, IAttachment *att, ITransaction *tra, const Column &c, const FieldDef &def,
                const unsigned char *buf)
{
    // Any nonzero null indicator means NULL.
    if (readAt<short>(buf, c.nullOffset))
        return Value();
    switch (c.kind) {
    case Kind::FixedText:
    case Kind::VaryingText:
    case Kind::FixedUtf8:
    case Kind::VaryingUtf8:
        return Value(cellText(c, buf));
    case Kind::Short:
    case Kind::Long:
    case Kind::Int64: {
        const int64_t n = c.kind == Kind::Short ? readAt<int16_t>(buf, c.offset)
                          : c.kind == Kind::Long ? readAt<int32_t>(buf, c.offset)
                                                 : readAt<int64_t>(buf, c.offset);
        // Scaled integers become Decimal, e.g. a stored 1250 with scale 2 is 12.50.
        if (def.type == FieldType::BCD)
            return Value(Decimal{n, def.scale});
        return Value(n);
    }
    case Kind::Float: return Value(double(readAt<float>(buf, c.offset)));
    case Kind::Double: return Value(readAt<double>(buf, c.offset));
    case Kind::Date: return Value(iscToDate(readAt<ISC_DATE>(buf, c.offset)));
    case Kind::Time: return Value(iscToTime(readAt<ISC_TIME>(buf, c.offset)));
    case Kind::Timestamp: return Value(iscToDateTime(readAt<ISC_TIMESTAMP>(buf, c.offset)));
    case Kind::Boolean: return Value(readAt<FB_BOOLEAN>(buf, c.offset) != FB_FALSE);
    case Kind::TextBlob: {
        const QByteArray b = readBlob(st, att, tra, readAt<ISC_QUAD>(buf, c.offset), true, c.charset);
        return Value(isUtf8(c.charset) ? QString::fromUtf8(b) : win1252::decode(b));
    }
    case Kind::Blob: return Value(readBlob(st, att, tra, readAt<ISC_QUAD>(buf, c.offset), false, c.charset));
    }
    return Value();
}

// Stores one fetched row into the dataset being loaded.
void loadRow(Status &st, IAttachment *att, ITransaction *tra, const std::vector<Column> &cols,
             const unsigned char *buf, DataSet &ds)
{
    // Appends a row, then sets only the non-null columns; NULL columns keep whatever the new row
    // starts with.
    ds.LoadAppendRow();
    const int count = int(cols.size());
    for (int i = 0; i < count; ++i) {
        const Column &c = cols[size_t(i)];
        if (readAt<short>(buf, c.nullOffset))
            continue;
        switch (c.kind) {
        case Kind::FixedText:
            // WIN1252 text goes to the dataset as raw bytes; fixed CHAR passes its whole padded
            // length.
            ds.LoadSetText1252(i, reinterpret_cast<const char *>(buf + c.offset), c.length);
            break;
        case Kind::VaryingText:
            ds.LoadSetText1252(i, reinterpret_cast<const char *>(buf + c.offset + 2),
                               readAt<unsigned short>(buf, c.offset));
            break;
        case Kind::FixedUtf8:
        case Kind::VaryingUtf8: ds.LoadSetText(i, cellText(c, buf)); break;
        // The raw stored integer is passed; the scale of a BCD column is in the FieldDef given to
        // BeginLoad.
        case Kind::Short: ds.LoadSetInt(i, readAt<int16_t>(buf, c.offset)); break;
        case Kind::Long: ds.LoadSetInt(i, readAt<int32_t>(buf, c.offset)); break;
        case Kind::Int64: ds.LoadSetInt(i, readAt<int64_t>(buf, c.offset)); break;
        case Kind::Float: ds.LoadSetDouble(i, readAt<float>(buf, c.offset)); break;
        case Kind::Double: ds.LoadSetDouble(i, readAt<double>(buf, c.offset)); break;
        case Kind::Date: ds.LoadSetDate(i, iscToDate(readAt<ISC_DATE>(buf, c.offset))); break;
        case Kind::Time: ds.LoadSetTime(i, iscToTime(readAt<ISC_TIME>(buf, c.offset))); break;
        case Kind::Timestamp: ds.LoadSetDateTime(i, iscToDateTime(readAt<ISC_TIMESTAMP>(buf, c.offset))); break;
        case Kind::Boolean: ds.LoadSetBool(i, readAt<FB_BOOLEAN>(buf, c.offset) != FB_FALSE); break;
        case Kind::TextBlob: {
            const QByteArray b = readBlob(st, att, tra, readAt<ISC_QUAD>(buf, c.offset), true, c.charset);
            if (isUtf8(c.charset))
                ds.LoadSetText(i, QString::fromUtf8(b));
            else
                ds.LoadSetText1252(i, b.constData(), size_t(b.size()));
            break;
        }
        case Kind::Blob: {
            const QByteArray b = readBlob(st, att, tra, readAt<ISC_QUAD>(buf, c.offset), false, c.charset);
            ds.LoadSetBytes(i, b.constData(), size_t(b.size()));
            break;
        }
        }
    }
}

} // namespace

// ---------------------------------------------------------------- impl types

struct Cursor::Impl {
    // Null once the cursor is closed or dropped; close and Fetch test it first.
    Connection::Impl *conn = nullptr;
    const Client *client = nullptr;
    std::unique_ptr<Prepared> prepared;
    IResultSet *rs = nullptr;
    ITransaction *ownTra = nullptr;  // committed at the end; null inside an explicit transaction
    // Tells Get which transaction to read blobs in, and closeCursors(true) which cursors to close.
    bool onExplicit = false;
    // Gates IsNull and Get: set only while outBuffer holds a fetched row.
    bool hasRow = false;
    bool singleton = false;  // an EXECUTE PROCEDURE: one row already in the buffer
    // Once set, Fetch returns false without calling the library.
    bool atEnd = false;

    void close(bool raiseErrors);
    void drop()  // forgets every handle without a call into the library
    {
        conn = nullptr;
        hasRow = false;
        atEnd = true;
        rs = nullptr;
        ownTra = nullptr;
        prepared.reset();
    }
};

struct Connection::Impl {
    ConnectionParams params;
    Client *client = nullptr;
    IAttachment *att = nullptr;
    ITransaction *tra = nullptr;  // explicit transaction
    // Open cursors registered by OpenCursor and removed by Cursor::Impl::close; they are closed
    // before a transaction ends or the attachment detaches.
    std::vector<Cursor::Impl *> cursors;

    void closeCursors(bool explicitOnly)
    {
        // Iterates over a copy, because close calls forget, which erases from cursors.
        auto list = cursors;
        for (Cursor::Impl *c : list)
            if (!explicitOnly || c->onExplicit)
                c->close(false);
    }

    void forget(Cursor::Impl *c) { cursors.erase(std::remove(cursors.begin(), cursors.end(), c), cursors.end()); }

    // Encodes the SQL as WIN1252, prepares it in t with the connection's dialect, binds the input,
    // then describes the output. Blob parameters are written into t during binding.
    std::unique_ptr<Prepared> prepare(Status &st, ITransaction *t, const QString &sql,
                                      const std::vector<Value> &params)
    {
        auto p = std::make_unique<Prepared>(*client);
        const QByteArray text = win1252::encode(sql);
        p->stmt = att->prepare(st.get(), t, unsigned(text.size()), text.constData(), unsigned(dialect()),
                               IStatement::PREPARE_PREFETCH_METADATA);
        st.check();
        p->type = p->stmt->getType(st.get());
        st.check();
        bindInput(st, att, t, *p, params);
        describeOutput(st, *p);
        return p;
    }

    // Dialect 3 unless the params give a positive one.
    int dialect() const { return params.dialect > 0 ? params.dialect : 3; }

    // Runs a prepared statement that does not stream rows.
    int execute(Status &st, ITransaction *t, Prepared &p)
    {
        // A SELECT run here opens and closes its cursor at once; its rows are discarded and 0 is
        // returned.
        if (p.returnsCursor()) {
            IResultSet *rs = p.stmt->openCursor(st.get(), t, p.inMeta, p.inData(), p.outMeta, 0);
            // Passes true when parameters were bound, so a -303 conversion error is reported
            // unwrapped.
            st.check(p.inMeta != nullptr);
            rs->close(st.get());
            if (st.failed()) {
                rs->release();
                st.check();
            }
            return 0;
        }
        p.stmt->execute(st.get(), t, p.inMeta, p.inData(), p.outMeta,
                        p.outBuffer.empty() ? nullptr : p.outBuffer.data());
        st.check(p.inMeta != nullptr);
        const ISC_UINT64 n = p.stmt->getAffectedRecords(st.get());
        st.check();
        // Other statements report their affected record count, narrowed to int.
        return int(n);
    }

    // Runs one statement inside `t`, or in a transaction of its own when null.
    int execSql(const QString &sql, const std::vector<Value> &params)
    {
        Status st(*client);
        ITransaction *own = tra ? nullptr : startTransaction(st, att);
        ITransaction *t = tra ? tra : own;
        try {
            auto p = prepare(st, t, sql, params);
            // SQL COMMIT/ROLLBACK: the own transaction did nothing and is rolled back. The
            // explicit transaction, if any, is cleared from the connection, its cursors closed,
            // and then it is ended.
            if (p->type == isc_info_sql_stmt_commit || p->type == isc_info_sql_stmt_rollback) {
                // Ends the explicit transaction; without one there is nothing to end.
                const bool isCommit = p->type == isc_info_sql_stmt_commit;
                p.reset();
                rollbackQuietly(*client, own);
                if (tra) {
                    closeCursors(true);
                    ITransaction *x = tra;
                    tra = nullptr;
                    if (isCommit)
                        commitTransaction(st, x);
                    else
                        rollbackQuietly(*client, x);
                }
                return 0;
            }
            const int affected = execute(st, t, *p);
            p.reset();
            // A no-op inside an explicit transaction, where own is null.
            commitTransaction(st, own);
            return affected;
        } catch (...) {
            // Only the own transaction is rolled back; an explicit one stays for the caller to
            // end.
            rollbackQuietly(*client, own);
            throw;
        }
    }
};

namespace {

// Builds the DPB with the library's builder, which the guard disposes on every exit.
std::vector<unsigned char> buildDpb(Status &st, const Client &client, const ConnectionParams &p,
                                    int pageSize, bool create)
{
    IXpbBuilder *dpb = client.util->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0);
    st.check();
    struct Guard {
        IXpbBuilder *b;
        ~Guard() { b->dispose(); }
    } guard{dpb};
    auto text = [&](unsigned char tag, const QString &value) {
        // Strings are inserted as UTF-8 bytes.
        dpb->insertString(st.get(), tag, value.toUtf8().constData());
        st.check();
    };
    auto number = [&](unsigned char tag, int value) {
        dpb->insertInt(st.get(), tag, value);
        st.check();
    };
    // An empty user or password falls back to the configured login.
    text(isc_dpb_user_name, p.user.isEmpty() ? configuredUser() : p.user);
    text(isc_dpb_password, p.password.isEmpty() ? configuredPassword() : p.password);
    if (!p.role.isEmpty())
        text(isc_dpb_sql_role_name, p.role);
    // WIN1252 by default, matching how statement text and parameters are encoded.
    const QString charset = p.charset.isEmpty() ? QStringLiteral("WIN1252") : p.charset;
    text(isc_dpb_lc_ctype, charset);
    number(isc_dpb_connect_timeout, kConnectTimeoutSeconds);
    // Only database creation sends page size, dialect and the database's default charset.
    if (create) {
        number(isc_dpb_page_size, pageSize);
        number(isc_dpb_sql_dialect, p.dialect > 0 ? p.dialect : 3);
        text(isc_dpb_set_db_charset, charset);
    }
    const unsigned length = dpb->getBufferLength(st.get());
    const unsigned char *buffer = dpb->getBuffer(st.get());
    st.check();
    // Copies the bytes out, because the buffer belongs to the builder the guard disposes.
    return std::vector<unsigned char>(buffer, buffer + length);
}

// The path as the client library takes it.
QByteArray databaseName(const ConnectionParams &p)
{
    // Encoded as the client library expects file names.
    return fb::clientFileName(p.database);
}

} // namespace

// ---------------------------------------------------------------- Connection

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    // Closing also rolls back an explicit transaction still open.
    Close();
}

ConnectionParams &Connection::Params()
{
    return d->params;
}

void Connection::SetParams(ConnectionParams p)
{
    d->params = std::move(p);
}

bool Connection::Connected() const
{
    return d->att != nullptr;
}

void Connection::Open()
{
    // Already attached: nothing happens, and BeforeConnect does not run again.
    if (d->att)
        return;
    // Runs before the params are read, so the handler can still change them.
    if (BeforeConnect)
        BeforeConnect(*this);
    const ConnectionParams &p = d->params;
    Client *client = fb::requireClient(p.clientLibrary);
    Status st(*client);

    const std::vector<unsigned char> dpb = buildDpb(st, *client, p, 0, false);
    IAttachment *att = client->dispatcher->attachDatabase(st.get(), databaseName(p).constData(),
                                                          unsigned(dpb.size()), dpb.data());
    st.check();
    // Stored only after a successful attach, so a failed Open leaves Connected() false.
    d->client = client;
    d->att = att;
}

void Connection::Close()
{
    if (!d->att)
        return;
    if (d->client->exiting()) {
        // A connection that outlives the client library at process exit.
        for (Cursor::Impl *c : d->cursors)
            c->drop();
        d->cursors.clear();
        d->tra = nullptr;
        d->att = nullptr;
        return;
    }
    // Cursors go first, since they end their own transactions and free their statements; then the
    // explicit transaction is rolled back; then the attachment detaches.
    d->closeCursors(false);
    rollbackQuietly(*d->client, d->tra);
    Status st(*d->client);
    d->att->detach(st.get());
    if (st.failed())
        d->att->release();  // a lost connection cannot detach; drop the handle
    d->att = nullptr;
}

void Connection::StartTransaction()
{
    Open();
    // Only one explicit transaction is allowed at a time.
    if (d->tra)
        fb::raise(isc_random, QStringLiteral("Já existe uma transação ativa nesta conexão."));
    Status st(*d->client);
    d->tra = startTransaction(st, d->att);
}

void Connection::Commit()
{
    if (!d->tra)
        fb::raise(isc_req_no_trans, QStringLiteral("Nenhuma transação ativa para confirmar."));
    // Cursors on the explicit transaction are closed first; their result sets belong to it.
    d->closeCursors(true);
    Status st(*d->client);
    commitTransaction(st, d->tra);
}

void Connection::Rollback()
{
    if (!d->tra)
        fb::raise(isc_req_no_trans, QStringLiteral("Nenhuma transação ativa para desfazer."));
    d->closeCursors(true);
    Status st(*d->client);
    // On a failed rollback the handle is dropped and cleared before raising.
    d->tra->rollback(st.get());
    if (st.failed()) {
        d->tra->release();
        d->tra = nullptr;
        st.check();
    }
    d->tra = nullptr;
}

bool Connection::InTransaction() const
{
    return d->tra != nullptr;
}

int Connection::ExecSQL(const QString &sql, const std::vector<Value> &params)
{
    Open();
    return d->execSql(sql, params);
}

// Loads every row of a statement into into, within the explicit transaction or one of its own.
void Connection::Query(const QString &sql, const std::vector<Value> &params, DataSet &into)
{
    Open();
    Status st(*d->client);
    ITransaction *own = d->tra ? nullptr : startTransaction(st, d->att);
    ITransaction *t = d->tra ? d->tra : own;
    std::unique_ptr<Prepared> p;
    IResultSet *rs = nullptr;
    bool loading = false;
    try {
        p = d->prepare(st, t, sql, params);
        // Statements without rows are refused before the dataset is touched.
        if (!p->returnsCursor() && p->columns.empty())
            fb::raise(isc_random, QStringLiteral("A instrução não retorna registros."));
        unsigned char *buf = p->outBuffer.data();
        if (p->returnsCursor()) {
            rs = p->stmt->openCursor(st.get(), t, p->inMeta, p->inData(), p->outMeta, 0);
            st.check(p->inMeta != nullptr);
            into.BeginLoad(p->fields);
            loading = true;
            for (;;) {
                // Each row is fetched into the same buffer; loadRow copies it out before the next
                // fetch.
                const int r = rs->fetchNext(st.get(), buf);
                if (r == IStatus::RESULT_NO_DATA)
                    break;
                st.check();
                loadRow(st, d->att, t, p->columns, buf, into);
            }
            rs->close(st.get());
            if (st.failed()) {
                rs->release();
                rs = nullptr;
                st.check();
            }
            rs = nullptr;
        } else {
            // EXECUTE PROCEDURE with outputs: one row.
            d->execute(st, t, *p);
            into.BeginLoad(p->fields);
            loading = true;
            loadRow(st, d->att, t, p->columns, buf, into);
        }
        into.EndLoad();
        loading = false;
        p.reset();
        commitTransaction(st, own);
    } catch (...) {
        releaseQuietly(rs);
        p.reset();
        rollbackQuietly(*d->client, own);
        if (loading) {
            try {
                into.EndLoad();
                into.Close();
            } catch (...) {
            }
        }
        throw;
    }
}

std::unique_ptr<Cursor> Connection::OpenCursor(const QString &sql, const std::vector<Value> &params)
{
    Open();
    std::unique_ptr<Cursor> cursor(new Cursor());
    Cursor::Impl &c = *cursor->d;
    c.conn = d.get();
    c.client = d->client;
    Status st(*d->client);
    // A cursor on the explicit transaction reads in it and is closed when that transaction ends.
    c.onExplicit = d->tra != nullptr;
    c.ownTra = d->tra ? nullptr : startTransaction(st, d->att);
    ITransaction *t = d->tra ? d->tra : c.ownTra;
    try {
        c.prepared = d->prepare(st, t, sql, params);
        Prepared &p = *c.prepared;
        if (p.returnsCursor()) {
            c.rs = p.stmt->openCursor(st.get(), t, p.inMeta, p.inData(), p.outMeta, 0);
            st.check(p.inMeta != nullptr);
        } else {
            d->execute(st, t, p);
            // An EXECUTE PROCEDURE with outputs already holds its single row, which the first
            // Fetch returns. Without outputs, Fetch returns false at once.
            c.singleton = !p.columns.empty();
        }
    } catch (...) {
        c.prepared.reset();
        rollbackQuietly(*d->client, c.ownTra);
        throw;
    }
    // Registered only after success, so a failed OpenCursor leaves nothing in the list.
    d->cursors.push_back(&c);
    return cursor;
}

// ---------------------------------------------------------------- scripts

namespace {

// Splits a script on the terminator, outside quotes and comments, and
// follows SET TERM. Empty statements are dropped.
std::vector<QString> splitScript(const QString &script)
{
    // Example: with ";" as terminator, "SET TERM ^ ;" flushes "SET TERM ^", which sets the
    // terminator to "^"; "SET TERM ; ^" later restores ";".
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<QString> out;
    QString term = QStringLiteral(";");
    QString current;
    bool meaningful = false;  // anything but blanks and comments so far
    const qsizetype n = script.size();
    // Chunks holding only blanks and comments are dropped; SET TERM changes the terminator and is
    // never emitted.
    auto flush = [&]() {
        const QString stmt = current.trimmed();
        if (meaningful && !stmt.isEmpty()) {
            const auto m = setTerm.match(stmt);
            if (m.hasMatch())
                term = m.captured(1);
            else
                out.push_back(stmt);
        }
        current.clear();
        meaningful = false;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        // Quoted text is copied whole, so terminators and comment markers inside it are ignored;
        // an unterminated quote runs to the end of the script.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = script.indexOf(c, i + 1);  // '' and "" reopen at once
            const qsizetype stop = end < 0 ? n : end + 1;
            current += script.mid(i, stop - i);
            meaningful = true;
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // A line comment stops before the line feed, which is then copied as an ordinary
            // blank.
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            flush();
            i += term.size();
        } else {
            if (!c.isSpace())
                meaningful = true;
            current += c;
            ++i;
        }
    }
    // Text after the last terminator is still emitted as a statement.
    flush();
    return out;
}

// Client-tool commands that are no statements of the server.
bool isToolCommand(const QString &stmt)
{
    static const QRegularExpression tool(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Matched at the start of the statement; such commands are skipped, never sent.
    return tool.match(stmt).hasMatch();
}

} // namespace

void Connection::ExecuteScript(const QString &script)
{
    // Only a statement that is exactly COMMIT [WORK] or ROLLBACK [WORK] is handled here.
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const std::vector<QString> statements = splitScript(script);
    Open();
    // Without an explicit transaction the script runs as a client tool does:
    // data changes in one transaction, each DDL statement committed at once.
    const bool scriptTra = d->tra == nullptr;
    Status st(*d->client);
    ITransaction *own = nullptr;
    try {
        for (const QString &stmt : statements) {
            if (isToolCommand(stmt))
                continue;
            if (commit.match(stmt).hasMatch()) {
                if (scriptTra) {
                    // Commits the script's transaction; the next statement starts a new one.
                    commitTransaction(st, own);
                } else {
                    // Ends the explicit transaction and opens a new one, so the rest of the script
                    // stays inside an explicit transaction.
                    Commit();
                    StartTransaction();
                }
                continue;
            }
            if (rollback.match(stmt).hasMatch()) {
                if (scriptTra) {
                    rollbackQuietly(*d->client, own);
                } else {
                    Rollback();
                    StartTransaction();
                }
                continue;
            }
            if (scriptTra && !own)
                own = startTransaction(st, d->att);
            // Chosen again for each statement, since own and the explicit transaction can change
            // between statements.
            ITransaction *t = scriptTra ? own : d->tra;
            try {
                auto p = d->prepare(st, t, stmt, {});
                d->execute(st, t, *p);
                const bool ddl = p->type == isc_info_sql_stmt_ddl;
                p.reset();
                // DDL commits at once, so later statements see the new objects.
                if (ddl && scriptTra)
                    commitTransaction(st, own);
            } catch (const EIBInterBaseError &e) {
                // Name the statement: a script error is otherwise hard to place.
                throw EIBInterBaseError(e.Message() + QStringLiteral("\nInstrução: ") + stmt.left(300),
                                        e.StatusCodes(), e.SQLCode());
            }
        }
        // Commits whatever remains; a no-op when the last statement already committed.
        commitTransaction(st, own);
    } catch (...) {
        rollbackQuietly(*d->client, own);
        throw;
    }
}

// ---------------------------------------------------------------- create / drop

void Connection::CreateDatabase(const ConnectionParams &params, int pageSize)
{
    // Creates the database, then detaches; no Connection state is touched.
    Client *client = fb::requireClient(params.clientLibrary);
    Status st(*client);
    const std::vector<unsigned char> dpb = buildDpb(st, *client, params, pageSize, true);
    IAttachment *att = client->dispatcher->createDatabase(st.get(), databaseName(params).constData(),
                                                          unsigned(dpb.size()), dpb.data());
    st.check();
    // A failed detach drops the handle and raises.
    att->detach(st.get());
    if (st.failed()) {
        att->release();
        st.check();
    }
}

void Connection::DropDatabase(const ConnectionParams &params)
{
    Client *client = fb::requireClient(params.clientLibrary);
    Status st(*client);
    const std::vector<unsigned char> dpb = buildDpb(st, *client, params, 0, false);
    IAttachment *att = client->dispatcher->attachDatabase(st.get(), databaseName(params).constData(),
                                                          unsigned(dpb.size()), dpb.data());
    st.check();
    // A successful drop ends the attachment itself. On failure, detach runs under a second Status
    // so the drop's error is the one raised.
    att->dropDatabase(st.get());
    if (st.failed()) {
        Status st2(*client);
        att->detach(st2.get());
        if (st2.failed())
            att->release();
        st.check();
    }
}

// ---------------------------------------------------------------- Cursor

Cursor::Cursor() : d(std::make_unique<Impl>()) {}

Cursor::~Cursor()
{
    // Closes without raising, since a destructor must not throw.
    d->close(false);
}

void Cursor::Impl::close(bool raiseErrors)
{
    // Closing twice is a no-op.
    if (!conn)
        return;
    if (client->exiting()) {
        conn->forget(this);
        drop();
        return;
    }
    Connection::Impl *owner = conn;
    // Clearing conn and leaving the connection's list first means later closeCursors calls skip
    // this cursor.
    conn = nullptr;
    owner->forget(this);
    hasRow = false;
    atEnd = true;
    Status st(*client);
    if (rs) {
        rs->close(st.get());
        if (st.failed())
            rs->release();
        rs = nullptr;
    }
    // Only closing the result set can have failed at this point.
    const bool failed = st.failed();
    prepared.reset();
    // A failed close rolls the own transaction back. Close() commits it and raises on failure. The
    // destructor and closeCursors commit silently, falling back to rollback.
    if (ownTra) {
        if (failed) {
            rollbackQuietly(*client, ownTra);
        } else if (raiseErrors) {
            commitTransaction(st, ownTra);
        } else {
            Status st2(*client);
            ownTra->commit(st2.get());
            if (st2.failed())
                rollbackQuietly(*client, ownTra);
            ownTra = nullptr;
        }
    }
    // The error from closing the result set is raised only after everything is released.
    if (raiseErrors && failed)
        st.check();
}

const std::vector<FieldDef> &Cursor::Fields() const
{
    // A static empty list keeps the returned reference valid when there is no statement.
    static const std::vector<FieldDef> none;
    return d->prepared ? d->prepared->fields : none;
}

bool Cursor::Fetch()
{
    // Closed or exhausted cursors return false without a call.
    if (!d->conn || d->atEnd)
        return false;
    if (d->singleton) {
        d->singleton = false;
        d->hasRow = true;
        return true;
    }
    if (!d->rs) {
        d->hasRow = false;
        d->atEnd = true;
        return false;
    }
    Status st(*d->client);
    // Each fetch overwrites the previous row in outBuffer; Get always reads the current one.
    const int r = d->rs->fetchNext(st.get(), d->prepared->outBuffer.data());
    if (r == IStatus::RESULT_NO_DATA) {
        d->hasRow = false;
        d->atEnd = true;
        return false;
    }
    // hasRow is cleared before raising, so Get refuses the partly written buffer.
    if (st.failed()) {
        d->hasRow = false;
        st.check();
    }
    d->hasRow = true;
    return true;
}

bool Cursor::IsNull(int col) const
{
    if (!d->hasRow || !d->prepared || col < 0 || col >= int(d->prepared->columns.size()))
        fb::raise(isc_no_cur_rec, QStringLiteral("Nenhum registro corrente no cursor."));
    // Any nonzero null indicator means NULL.
    return readAt<short>(d->prepared->outBuffer.data(), d->prepared->columns[size_t(col)].nullOffset) != 0;
}

Value Cursor::Get(int col) const
{
    // Raises when there is no current row or the column is out of range; the returned flag is
    // ignored.
    IsNull(col);  // checks the row and the column
    Status st(*d->client);
    // Blobs are read in the cursor's transaction: the explicit one or its own.
    ITransaction *t = d->onExplicit ? d->conn->tra : d->ownTra;
    return cellValue(st, d->conn->att, t, d->prepared->columns[size_t(col)], d->prepared->fields[size_t(col)],
                     d->prepared->outBuffer.data());
}

void Cursor::Close()
{
    // Unlike the destructor, raises errors from closing the result set or committing.
    d->close(true);
}

// ---------------------------------------------------------------- provider

void ConnectionProvider::fill(DataSet &ds, const QString &commandText, const std::vector<Value> &params)
{
    // Loads the command's rows into ds through Query.
    m_conn.Query(commandText, params, ds);
}

} // namespace db
