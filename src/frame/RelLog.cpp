/*
 * Lays out the validation log report in millimetres and paints it on a paged device. Rows are
 * grouped by file, record and problem text. Each problem's two memos are laid out at the device's
 * resolution and cut into rows and unbreakable chunks. The Paginator turns file headings, record
 * headings and chunk rows into positioned items on pages. RenderRelLog then draws each page's
 * header, items and footer; FromDataSets reads the data from the datasets, and ExportRelLogPdf
 * writes it to a file.
 */
#include "RelLog.h"

#include "db/DataSet.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace {

// Everything below is in millimetres from the top left of the printable area.
constexpr double kMargin = 6.35;
// These two heights frame the body on every page: it runs from kHeaderH down to the printable
// height minus kFooterH.
constexpr double kHeaderH = 37.31;
constexpr double kFooterH = 10.58;
// The file and record heading heights are reserved again on each continued page. The paginator
// subtracts them from the fresh-page space when it decides whether a record or problem fits.
constexpr double kFileHeaderH = 5.82;
constexpr double kFileFooterH = 1.06;
constexpr double kRecordHeaderH = 9.00;
constexpr double kProblemFooterH = 1.85;
constexpr double kProblemLabelLeft = 2.91;
constexpr double kMemoLeft = 21.70;
constexpr double kMemoWidth = 170.92;
// The problem band as designed (11.64 mm with one line per memo): the memos
// keep these gaps when they stretch.
constexpr double kMemoTop = 1.06;
// For example, 1.06 + 0.80 + 1.32 leaves 8.46 mm of the designed 11.64 mm for the two single memo
// lines.
constexpr double kMemoGap = 0.80;
constexpr double kMemoBottom = 1.32;
constexpr double kThinPen = 0.2;

QString RightTrimmed(const QString &s)
{
    // Trailing whitespace, line breaks included, is cut, so a memo that ends in blank lines adds
    // no extra lines.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QFont ReportFont(double points, bool bold = false)
{
    // Arial is asked for by name; the sans-serif hint lets the font system pick a substitute,
    // which text() shrinks to fit when it runs wider.
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Paints in millimetres on a device that counts in its own pixels, so that
// fonts keep their point sizes at the device's resolution.
class Canvas {
public:
    Canvas(QPainter &painter, QPaintDevice *device)
        : m_p(painter), m_dev(device),
          m_sx(device->logicalDpiX() / 25.4), m_sy(device->logicalDpiY() / 25.4) {}

    QPaintDevice *device() const { return m_dev; }
    double sx() const { return m_sx; }
    double sy() const { return m_sy; }
    QPainter &painter() { return m_p; }

    QRectF rect(double x, double y, double w, double h) const
    {
        return QRectF(x * m_sx, y * m_sy, w * m_sx, h * m_sy);
    }

    // A text in its box; with `fit` a font wider than the designed one (the
    // fallback for Arial) is shrunk until the text fits the box's width.
    void text(double x, double y, double w, double h, const QString &s, QFont font,
              bool fit = true, int align = Qt::AlignLeft, const QColor &color = Qt::black)
    {
        const QRectF r = rect(x, y, w, h);
        if (fit && !s.isEmpty()) {
            // For example, a text 120 pixels wide in a 100-pixel box is drawn at 100/120 × 0.98 ≈
            // 0.82 of its point size, which keeps it slightly narrower than the box.
            const double advance = QFontMetricsF(font, m_dev).horizontalAdvance(s);
            if (advance > r.width())
                font.setPointSizeF(font.pointSizeF() * r.width() / advance * 0.98);
        }
        m_p.setFont(font);
        m_p.setPen(color);
        // TextDontClip lets a glyph that overhangs the box still be drawn in full.
        m_p.drawText(r, align | Qt::AlignTop | Qt::TextDontClip, s);
    }

    void line(double x1, double y, double x2, Qt::PenStyle style = Qt::SolidLine)
    {
        // The pen width is converted with the vertical scale, because these lines are horizontal
        // and their thickness runs vertically.
        QPen pen(Qt::black, kThinPen * m_sy, style);
        // Flat caps keep the ends exactly at x1 and x2 instead of extending them by half the pen
        // width.
        pen.setCapStyle(Qt::FlatCap);
        m_p.setPen(pen);
        m_p.drawLine(QPointF(x1 * m_sx, y * m_sy), QPointF(x2 * m_sx, y * m_sy));
    }

private:
    QPainter &m_p;
    QPaintDevice *m_dev;
    double m_sx;
    double m_sy;
};

// A memo laid out at the device's resolution: wraps at any character, fully
// justified; each line can go to another page.
struct Memo {
    // QTextLayout cannot be copied, so holding it by pointer lets a Memo be moved into a Problem
    // and into the vectors that hold it.
    std::unique_ptr<QTextLayout> layout;
    std::vector<double> lineHeights;   // mm
};

Memo LayoutMemo(const QString &text, const QFont &font, const Canvas &c)
{
    QString t = RightTrimmed(text);
    // Every form of line break becomes a Unicode line separator, which QTextLayout breaks on
    // within one paragraph. "\r\n" is replaced first, so it gives one break, not two.
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QChar('\r'), QChar::LineSeparator);
    t.replace(QChar('\n'), QChar::LineSeparator);

    Memo m;
    m.layout = std::make_unique<QTextLayout>(t, font, c.device());
    QTextOption option(Qt::AlignJustify);
    // WrapAnywhere also breaks inside words, so a long token without spaces still fits the memo
    // width.
    option.setWrapMode(QTextOption::WrapAnywhere);
    m.layout->setTextOption(option);
    m.layout->setCacheEnabled(true);
    m.layout->beginLayout();
    // y accumulates in device pixels so that each line sits under the previous one; the stored
    // heights are the same values converted to millimetres.
    double y = 0;
    for (;;) {
        QTextLine line = m.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(kMemoWidth * c.sx());
        line.setPosition(QPointF(0, y));
        y += line.height();
        m.lineHeights.push_back(line.height() / c.sy());
    }
    m.layout->endLayout();
    if (m.lineHeights.empty())   // an empty memo keeps one line's height
        m.lineHeights.push_back(QFontMetricsF(font, c.device()).height() / c.sy());
    return m;
}

// The problem band cut into rows; a page break may fall only between chunks.
enum class RowKind { TopPad, Descricao, Gap, Resolver, BottomPad, Footer };
// One row of a problem band, with its height in millimetres; line is -1 for rows that are not memo
// lines.
struct BandRow {
    RowKind kind;
    int line;      // memo line for Descricao/Resolver
    double height;
};
// Rows first to last must print on the same page; height is their sum.
struct Chunk {
    int first;
    int last;      // inclusive
    double height;
};
struct Problem {
    Memo descricao;
    Memo resolver;
    std::vector<BandRow> rows;
    std::vector<Chunk> chunks;
    double height = 0;
};

void BuildProblemRows(Problem &p)
{
    auto &rows = p.rows;
    rows.push_back({RowKind::TopPad, -1, kMemoTop});
    for (int i = 0; i < int(p.descricao.lineHeights.size()); ++i)
        rows.push_back({RowKind::Descricao, i, p.descricao.lineHeights[i]});
    rows.push_back({RowKind::Gap, -1, kMemoGap});
    for (int i = 0; i < int(p.resolver.lineHeights.size()); ++i)
        rows.push_back({RowKind::Resolver, i, p.resolver.lineHeights[i]});
    rows.push_back({RowKind::BottomPad, -1, kMemoBottom});
    rows.push_back({RowKind::Footer, -1, kProblemFooterH});

    // A label stays with its memo's first line; the last line keeps the
    // band's end and the footer line with it.
    int i = 0;
    const int n = int(rows.size());
    // For example, with one line in each memo the rows are TopPad, D0, Gap, R0, BottomPad and
    // Footer. The chunks are [TopPad, D0] and [Gap, R0, BottomPad, Footer]. With three description
    // lines, D1 and D2 become single-row chunks between them.
    while (i < n) {
        int j = i;
        if (rows[i].kind == RowKind::TopPad || rows[i].kind == RowKind::Gap)
            j = i + 1;
        // The resolver memo always has at least one line, because LayoutMemo keeps one for an
        // empty text. So this case is always reached, and the last chunk always ends at the footer
        // row.
        if (rows[j].kind == RowKind::Resolver && rows[j].line == int(p.resolver.lineHeights.size()) - 1)
            j = n - 1;
        Chunk c{i, j, 0};
        for (int k = i; k <= j; ++k)
            c.height += rows[k].height;
        p.chunks.push_back(c);
        p.height += c.height;
        i = j + 1;
    }
}

struct RecordLayout {
    QString registro;
    std::vector<Problem> problems;
    double height = 0;
};
struct FileLayout {
    QString arquivo;
    std::vector<RecordLayout> records;
    double height = 0;
};

// A positioned band on a page: y is its top in millimetres, and file and record index into the
// file layouts. problem and row are used only for ProblemRow.
struct Item {
    enum Kind { FileHeader, RecordHeader, ProblemRow } kind;
    double y;
    int file;
    int record;
    int problem;
    int row;
};
using Page = std::vector<Item>;

// Places the groups on pages. Each group is kept together on a page when it
// fits on one; otherwise it starts where its header and first line fit and
// goes on over the next pages, under its reprinted file and record headings.
class Paginator {
public:
    Paginator(const std::vector<FileLayout> &files, double top, double bottom)
        : m_files(files), m_top(top), m_bottom(bottom) {}

    std::vector<Page> run()
    {
        newPage();
        for (int f = 0; f < int(m_files.size()); ++f)
            placeFile(f);
        // Every run has at least one page, since a page is opened before any file; with no rows
        // the report is a single page with only header and footer.
        return std::move(m_pages);
    }

private:
    double remaining() const { return m_bottom - m_y; }
    double body() const { return m_bottom - m_top; }

    void put(Item::Kind kind, double height, int problem = -1, int row = -1)
    {
        // Each item stores the current file and record so that drawing can find its texts later.
        m_pages.back().push_back({kind, m_y, m_file, m_record, problem, row});
        m_y += height;
    }

    void newPage()
    {
        // A continued group reprints its open file and record headings at the top; each is open
        // while m_file or m_record is not -1.
        m_pages.emplace_back();
        m_y = m_top;
        m_hasContent = false;
        if (m_file >= 0)
            put(Item::FileHeader, kFileHeaderH);
        if (m_record >= 0)
            put(Item::RecordHeader, kRecordHeaderH);
    }

    // Starts a new page when the group does not fit here but fits on a fresh
    // page, or when not even its heading and first line fit here.
    void keepTogether(double height, double freshSpace, double firstPart)
    {
        // Nothing is moved off a page that has no content yet, since a fresh page would give no
        // more room.
        if (!m_hasContent)
            return;
        // For example, with 40 mm left and 200 mm of fresh space, a 60 mm record moves to a new
        // page. A 250 mm record stays and continues over the following pages, unless its heading
        // and first chunk need more than 40 mm.
        if ((height > remaining() && height <= freshSpace) || firstPart > remaining())
            newPage();
    }

    // Grouping gives every record at least one problem, and every problem has at least one chunk,
    // so front() always has an element here.
    static double firstChunk(const RecordLayout &r) { return r.problems.front().chunks.front().height; }

    void placeFile(int f)
    {
        const FileLayout &file = m_files[f];
        // A file on a fresh page has the whole body. Its first part is its own heading, its first
        // record's heading and that record's first chunk.
        keepTogether(file.height, body(),
                     kFileHeaderH + kRecordHeaderH + firstChunk(file.records.front()));
        m_file = f;
        put(Item::FileHeader, kFileHeaderH);
        m_hasContent = true;
        for (int r = 0; r < int(file.records.size()); ++r)
            placeRecord(r);
        // The file footer is empty: at the page's end it is simply left out.
        m_y = std::min(m_y + kFileFooterH, m_bottom);
        // Reset so that a page opened for the next file does not reprint this file's heading.
        m_file = -1;
    }

    void placeRecord(int r)
    {
        const RecordLayout &record = m_files[m_file].records[r];
        // A record on a fresh page loses the space of the file heading that newPage reprints above
        // it.
        keepTogether(record.height, body() - kFileHeaderH, kRecordHeaderH + firstChunk(record));
        m_record = r;
        put(Item::RecordHeader, kRecordHeaderH);
        m_hasContent = true;
        for (int p = 0; p < int(record.problems.size()); ++p)
            placeProblem(p);
        m_record = -1;
    }

    void placeProblem(int p)
    {
        const Problem &problem = m_files[m_file].records[m_record].problems[p];
        // A problem's fresh page holds both reprinted headings.
        keepTogether(problem.height, body() - kFileHeaderH - kRecordHeaderH,
                     problem.chunks.front().height);
        for (const Chunk &c : problem.chunks) {
            // Chunks that do not fit go to the next page one at a time. A chunk is moved only when
            // the page already holds something, so a chunk taller than the body still gets a page
            // of its own.
            if (c.height > remaining() && m_hasContent)
                newPage();
            for (int k = c.first; k <= c.last; ++k)
                put(Item::ProblemRow, problem.rows[k].height, p, k);
            m_hasContent = true;
        }
    }

    const std::vector<FileLayout> &m_files;
    double m_top;
    double m_bottom;
    std::vector<Page> m_pages;
    double m_y = 0;
    bool m_hasContent = false;
    int m_file = -1;
    int m_record = -1;
};

void DrawMark(Canvas &c, double x, double y, double w, double h)
{
    // Plain maker's mark: a framed square with a diagonal.
    const double side = std::min(w, h) * 0.7;
    // The square is centred in the given box and is 70% of the box's shorter side.
    const QRectF r = c.rect(x + (w - side) / 2, y + (h - side) / 2, side, side);
    QPen pen(QColor(90, 90, 90), 0.35 * c.sy());
    c.painter().setPen(pen);
    c.painter().setBrush(Qt::NoBrush);
    c.painter().drawRoundedRect(r, r.width() * 0.15, r.height() * 0.15);
    c.painter().drawLine(r.bottomLeft() + QPointF(r.width() * 0.2, -r.height() * 0.2),
                         r.topRight() + QPointF(-r.width() * 0.2, r.height() * 0.2));
}

void DrawHeader(Canvas &c, const RelLogData &d, int page, int pages)
{
    // A null logo leaves its box empty.
    if (!d.logo.isNull())
        c.painter().drawImage(c.rect(4.23, 4.76, 14.29, 17.99), d.logo);
    c.text(30.69, 4.76, 121.71, 5.56, RightTrimmed(d.clnt1), ReportFont(14, true));
    c.text(30.43, 11.38, 122.24, 3.18, RightTrimmed(d.endere), ReportFont(8));
    c.text(30.16, 15.61, 8.47, 3.18, QStringLiteral("CNPJ:"), ReportFont(8));
    c.text(39.42, 15.61, 59.80, 3.18, RightTrimmed(d.cgc), ReportFont(8));
    c.text(30.43, 21.70, 101.18, 4.94, QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"),
           ReportFont(12, true));
    c.text(30.43, 27.25, 56.30, 4.94, QStringLiteral("DATA/HORA DA GERAÇÃO:"), ReportFont(12, true));
    c.text(87.31, 27.25, 23.02, 5.03, RightTrimmed(d.data), ReportFont(12, true));
    c.text(111.13, 27.25, 18.26, 5.03, RightTrimmed(d.hora), ReportFont(12, true));
    c.text(170.39, 2.91, 9.00, 3.44, QStringLiteral("Página:"), ReportFont(8));
    // Fitting is off for the page count, so it keeps its 8-point size whatever its length.
    c.text(180.45, 2.91, 7.41, 3.44, QStringLiteral("%1 de %2").arg(page).arg(pages), ReportFont(8),
           false);
    c.line(0, 33.34, 196.32);
}

// top is the body's bottom, so the footer fills the kFooterH millimetres under it.
void DrawFooter(Canvas &c, double top, const QDateTime &printed)
{
    c.text(3.70, top + 5.29, 8.47, 3.44, QStringLiteral("Data:"), ReportFont(8));
    c.text(12.70, top + 5.29, 19.0, 3.44, printed.date().toString(QStringLiteral("dd/MM/yyyy")),
           ReportFont(8));
    c.text(33.34, top + 5.29, 8.47, 3.44, QStringLiteral("Hora:"), ReportFont(8));
    c.text(42.33, top + 5.29, 19.0, 3.44, printed.time().toString(QStringLiteral("HH:mm:ss")),
           ReportFont(8));
    DrawMark(c, 159.28, top, 11.91, kFooterH);
    c.painter().setFont(ReportFont(6));
    c.painter().setPen(Qt::black);
    c.painter().drawText(c.rect(169.33, top + 3.97, 25.14, 5.0),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("TORVENIX"));
}

void DrawFileHeader(Canvas &c, double y, double width, const QString &arquivo)
{
    // The band spans the full printable width, shaded from light grey at the top to darker grey at
    // the bottom.
    const QRectF band = c.rect(0, y, width, kFileHeaderH);
    QLinearGradient silver(band.topLeft(), band.bottomLeft());
    silver.setColorAt(0, QColor(235, 235, 235));
    silver.setColorAt(1, QColor(192, 192, 192));
    c.painter().fillRect(band, silver);
    c.text(2.12, y + 0.8, 17.99 - 2.12, 4.23, QStringLiteral("Arquivo: "), ReportFont(10, true));
    c.text(17.99, y + 0.8, width - 17.99 - 1.0, 4.23, RightTrimmed(arquivo), ReportFont(10, true));
}

void DrawRecordHeader(Canvas &c, double y, double width, const QString &registro)
{
    c.text(3.97, y + 1.59, 20.90 - 3.97, 4.23, QStringLiteral("Registro:"), ReportFont(10, true));
    c.text(20.90, y + 1.59, 40.0, 4.23, RightTrimmed(registro), ReportFont(10, true));
    // The rule under the record heading lies 7.14 mm into its 9 mm band.
    c.line(0, y + 7.14, width);
}

void DrawMemoLine(Canvas &c, const Memo &m, int line, double y, const QColor &color)
{
    // An index outside the layout gives an invalid line, and nothing is drawn.
    const QTextLine l = m.layout->lineAt(line);
    if (!l.isValid())
        return;
    c.painter().setPen(color);
    // QTextLine::draw adds the line's own position, so the line's layout y is subtracted to put
    // its top at y.
    l.draw(&c.painter(), QPointF(kMemoLeft * c.sx(), y * c.sy() - l.y()));
}

void DrawProblemRow(Canvas &c, const Problem &p, int rowIndex, double y, double width)
{
    const BandRow &row = p.rows[rowIndex];
    const QFont bold = ReportFont(10, true);
    switch (row.kind) {
    case RowKind::Descricao:
        // The label prints only beside the memo's first line, in that line's height.
        if (row.line == 0)
            c.text(kProblemLabelLeft, y, kMemoLeft - kProblemLabelLeft - 0.3, row.height,
                   QStringLiteral("Problema:"), bold);
        DrawMemoLine(c, p.descricao, row.line, y, Qt::red);
        break;
    case RowKind::Resolver:
        if (row.line == 0)
            c.text(kProblemLabelLeft, y, kMemoLeft - kProblemLabelLeft - 0.3, row.height,
                   QStringLiteral("Solução:"), bold);
        DrawMemoLine(c, p.resolver, row.line, y, Qt::black);
        break;
    case RowKind::BottomPad:
        // The dotted rule sits on the bottom of the pad, raised by half a pen width so that it
        // stays inside the row.
        c.line(0, y + row.height - kThinPen / 2, width, Qt::DotLine);
        break;
    case RowKind::Footer:
        // The solid rule runs through the middle of the footer row.
        c.line(0, y + row.height / 2, width);
        break;
    case RowKind::TopPad:
    case RowKind::Gap:
        break;
    }
}

} // namespace

// For example, rows (A,1,x), (A,1,x), (A,1,y), (A,2,y), (B,2,y) give file A with record 1 holding
// problems {0, 2} and record 2 holding problem {3}. File B gets record 2 with problem {4}. The
// repeated row 1 prints nothing.
std::vector<RelLogFileGroup> GroupRelLog(const std::vector<RelLogRow> &rows)
{
    std::vector<RelLogFileGroup> files;
    for (int i = 0; i < int(rows.size()); ++i) {
        const RelLogRow &r = rows[i];
        const bool newFile = i == 0 || rows[i - 1].arquivo != r.arquivo;
        if (newFile)
            files.push_back({r.arquivo, {}});
        // A new file always opens a new record, even when its record text equals the previous
        // row's.
        const bool newRecord = newFile || rows[i - 1].registro != r.registro;
        if (newRecord)
            files.back().records.push_back({r.registro, {}});
        if (newRecord || rows[i - 1].descricao != r.descricao)
            files.back().records.back().problems.push_back(i);
    }
    return files;
}

QPageLayout RelLogPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
}

int RenderRelLog(QPagedPaintDevice *device, const RelLogData &data)
{
    if (!device)
        return 0;
    // The layout is set before the paint rectangle is read, so the sizes below are those of A4
    // with the report's margins.
    device->setPageLayout(RelLogPageLayout());
    const QRectF area = device->pageLayout().paintRect(QPageLayout::Millimeter);

    QPainter painter;
    // A device that cannot be painted on gives 0, and nothing is drawn.
    if (!painter.begin(device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Canvas c(painter, device);

    // Every memo is laid out before pagination, because the paginator needs each chunk's height.
    const QFont memoFont = ReportFont(10);
    std::vector<FileLayout> files;
    for (const RelLogFileGroup &g : GroupRelLog(data.rows)) {
        // A file starts with its heading and footer heights, and a record starts with its heading
        // height; problem heights are added below.
        FileLayout f{g.arquivo, {}, kFileHeaderH + kFileFooterH};
        for (const RelLogRecordGroup &rg : g.records) {
            RecordLayout r{rg.registro, {}, kRecordHeaderH};
            for (int row : rg.problems) {
                Problem p;
                p.descricao = LayoutMemo(data.rows[row].descricao, memoFont, c);
                p.resolver = LayoutMemo(data.rows[row].resolver, memoFont, c);
                BuildProblemRows(p);
                r.height += p.height;
                r.problems.push_back(std::move(p));
            }
            f.height += r.height;
            f.records.push_back(std::move(r));
        }
        files.push_back(std::move(f));
    }

    const double bodyTop = kHeaderH;
    const double bodyBottom = area.height() - kFooterH;
    // The page count is known before drawing starts, which the "%1 de %2" text in the header
    // needs.
    const std::vector<Page> pages = Paginator(files, bodyTop, bodyBottom).run();
    // Every page's footer shows the same moment, taken once here.
    const QDateTime printed = data.impressao.isValid() ? data.impressao : QDateTime::currentDateTime();
    const double width = area.width();

    for (int n = 0; n < int(pages.size()); ++n) {
        // The first page exists when painting begins; each later page is opened on the device.
        if (n > 0)
            device->newPage();
        DrawHeader(c, data, n + 1, int(pages.size()));
        for (const Item &it : pages[n]) {
            const FileLayout &f = files[it.file];
            switch (it.kind) {
            case Item::FileHeader:
                DrawFileHeader(c, it.y, width, f.arquivo);
                break;
            case Item::RecordHeader:
                DrawRecordHeader(c, it.y, width, f.records[it.record].registro);
                break;
            case Item::ProblemRow:
                DrawProblemRow(c, f.records[it.record].problems[it.problem], it.row, it.y, width);
                break;
            }
        }
        DrawFooter(c, bodyBottom, printed);
    }
    painter.end();
    return int(pages.size());
}

bool ExportRelLogPdf(const RelLogData &data, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed render
    // leaves any existing file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Report"));
        writer.setCreator(QStringLiteral("LUMEQ2017"));
        pages = RenderRelLog(&writer, data);
    }
    if (pages == 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

QString FieldText(db::DataSet &ds, const char *name)
{
    // Trailing blanks are cut from every field text.
    return RightTrimmed(ds.FieldByName(QLatin1String(name)).AsString());
}

// A picture saved through a graphic field may carry an 8-byte header before
// the image itself.
QImage LogoImage(const QByteArray &bytes)
{
    QImage image = QImage::fromData(bytes);
    // The shortened bytes are tried only when the bytes do not decode as they are.
    if (image.isNull() && bytes.size() > 8 && bytes.startsWith(QByteArray("\x01\x00\x00\x01", 4)))
        image = QImage::fromData(bytes.mid(8));
    return image;
}

} // namespace

RelLogData FromDataSets(db::DataSet &log, db::DataSet &cliente, db::DataSet &logo)
{
    RelLogData d;
    // A closed or empty client or logo dataset leaves the matching header texts empty or the logo
    // null.
    if (cliente.Active() && !cliente.IsEmpty()) {
        d.clnt1 = FieldText(cliente, "CLNT1");
        d.endere = FieldText(cliente, "ENDERE");
        d.cgc = FieldText(cliente, "CGC");
    }
    if (logo.Active() && !logo.IsEmpty()) {
        const db::Value v = logo.FieldByName(QStringLiteral("LOGO")).AsValue();
        // Only a byte-array value is read as a picture; any other stored type leaves the logo
        // null.
        if (const auto *bytes = std::get_if<QByteArray>(&v.storage()))
            d.logo = LogoImage(*bytes);
    }
    if (!log.Active())
        return d;

    const int current = log.RecNo();
    log.First();
    while (!log.Eof()) {
        d.rows.push_back({FieldText(log, "ARQUIVO"), FieldText(log, "REGISTRO"), FieldText(log, "DESCRICAO"),
                          FieldText(log, "RESOLVER"), FieldText(log, "DATA"), FieldText(log, "HORA")});
        log.Next();
    }
    // Only a positive record number is restored.
    if (current > 0)
        log.SetRecNo(current);
    if (!d.rows.empty()) {
        d.data = d.rows.front().data;
        d.hora = d.rows.front().hora;
    }
    return d;
}
