#pragma once
// The printed validation log: A4 portrait, a header with the client and the
// log's date, the problems grouped by file, record and problem, and a footer
// with the print date. Drawn with QPainter on any paged device (the preview's
// printer, a PDF writer).
#include <QDateTime>
#include <QImage>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPageLayout;

namespace db {
class DataSet;
}

// One log entry as the report prints it (texts as the log dataset shows them).
struct RelLogRow {
    QString arquivo;
    QString registro;
    QString descricao;
    QString resolver;
    QString data;
    QString hora;
};

struct RelLogData {
    // Client record of the header.
    QString clnt1;
    QString endere;
    QString cgc;
    QImage logo;                 // null: no picture
    // Date and time of the log shown in the header ("DATA/HORA DA GERAÇÃO:").
    QString data;
    QString hora;
    // Entries in the log's current order.
    std::vector<RelLogRow> rows;
    // Moment printed in the footer; invalid means now.
    QDateTime impressao;
};

// Consecutive rows with the same file, then record, then problem text form
// the report's groups; a problem prints once, with the hint of its first row.
struct RelLogRecordGroup {
    QString registro;
    std::vector<int> problems;   // index of each problem's first row
};
struct RelLogFileGroup {
    QString arquivo;
    std::vector<RelLogRecordGroup> records;
};
std::vector<RelLogFileGroup> GroupRelLog(const std::vector<RelLogRow> &rows);

// A4 portrait, 6.35 mm margins.
QPageLayout RelLogPageLayout();

// Sets the report's page on the device and draws every page. Returns the
// number of pages drawn, 0 when the device could not be painted on.
int RenderRelLog(QPagedPaintDevice *device, const RelLogData &data);

// Writes the report as a PDF file; the file is replaced only when the whole
// document was written.
bool ExportRelLogPdf(const RelLogData &data, const QString &path);


// Reads the report's data from the data module's datasets: the log (every
// row it shows, in its current order; the header takes the first row's date
// and time), the client record (`CLNT1`, `ENDERE`, `CGC`) and the logo
// (`LOGO`). The log's current row is kept.
RelLogData FromDataSets(db::DataSet &log, db::DataSet &cliente, db::DataSet &logo);
