/*
 * Print-preview dialog for the validation log. It owns the printer it previews on and redraws the
 * report from its own copy of the data whenever the dialog asks for a paint. It opens maximised at
 * 80 % zoom and adds a PDF export action to the toolbar. The export asks for a path through a
 * replaceable chooser, a save dialog by default, writes the file with ExportRelLogPdf and tells
 * the user through ShowMessage when writing fails.
 */
#include "frame/ui/RelLogPreview.h"

#include "frame/MessageSeam.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace {

QString AskPdfPath(QWidget *parent, const QString &suggested)
{
    // The dialog opens in the suggested file's folder with that file's name preselected. A cancel
    // or an empty selection yields an empty string, which exportPdf treats as giving up.
    QFileDialog dialog(parent, QStringLiteral("Exportar PDF"), QFileInfo(suggested).path(),
                       QStringLiteral("Arquivos PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));   // the overwrite question then names the real file
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

RelLogPreview::RelLogPreview(RelLogData data, QWidget *parent)
    : RelLogPreview(std::make_unique<QPrinter>(QPrinter::HighResolution), std::move(data), parent)
{
}

// The printer must exist before the dialog that previews on it.
RelLogPreview::RelLogPreview(std::unique_ptr<QPrinter> printer, RelLogData data, QWidget *parent)
    : QPrintPreviewDialog(printer.get(), parent),
      m_printer(std::move(printer)),
      m_data(std::move(data)),
      m_chooser(AskPdfPath)
{
    m_printer->setDocName(QStringLiteral("Report"));
    m_printer->setPageLayout(RelLogPageLayout());
    // Rendering from m_data rather than a caller's reference keeps each repaint valid for as long
    // as the dialog lives.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { RenderRelLog(p, m_data); });

    // The preview widget is a child that the base dialog builds itself, so the zoom is set only
    // when that child is found.
    m_preview = findChild<QPrintPreviewWidget *>();
    if (m_preview)
        m_preview->setZoomFactor(0.8);
    // The dialog starts in "fit page"; its buttons must not claim a fit at 80 %.
    for (const char *name : {"fitWidthAction", "fitPageAction"}) {
        // The fit actions are looked up by object name. Each one's group is made non-exclusive
        // before unchecking, so none of the fit buttons stays checked.
        if (QAction *fit = findChild<QAction *>(QLatin1String(name))) {
            if (fit->actionGroup())
                fit->actionGroup()->setExclusive(false);
            fit->setChecked(false);
        }
    }

    m_exportPdf = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                              QStringLiteral("Exportar PDF"), this);
    connect(m_exportPdf, &QAction::triggered, this, [this] { exportPdf(); });
    // Without a toolbar, the action is still added to the dialog, so exportPdfAction always
    // returns an action owned by the dialog.
    if (QToolBar *bar = findChild<QToolBar *>())
        bar->addAction(m_exportPdf);
    else
        addAction(m_exportPdf);

    setWindowState(windowState() | Qt::WindowMaximized);
}

RelLogPreview::~RelLogPreview() = default;

void RelLogPreview::setPathChooser(PathChooser chooser)
{
    // An empty chooser restores the file dialog, so m_chooser is never empty when exportPdf calls
    // it.
    m_chooser = chooser ? std::move(chooser) : PathChooser(AskPdfPath);
}

bool RelLogPreview::exportPdf()
{
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Report.pdf"));
    const QString path = m_chooser(this, suggested);
    // An empty path means the user gave up: the method returns false with no message.
    if (path.isEmpty())
        return false;
    if (ExportRelLogPdf(m_data, path))
        return true;
    // The '\r' is turned into a line break by the message boxes, putting the path on its own line
    // in native separators.
    ShowMessage(QStringLiteral("Atenção"),
                QStringLiteral("Não foi possível gravar o arquivo PDF:\r") + QDir::toNativeSeparators(path),
                MsgIcon::Error);
    return false;
}

void PreviewRelLog(const RelLogData &data, QWidget *parent)
{
    // The dialog lives on the stack, so it is destroyed, together with the printer it owns, as
    // soon as exec returns.
    RelLogPreview preview(data, parent);
    preview.exec();
}
