#pragma once
// Print preview of the validation log: maximised, at 80 %, with a button that
// saves the report as a PDF file.
#include "frame/RelLog.h"
#include <QPrintPreviewDialog>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QPrintPreviewWidget;

class RelLogPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit RelLogPreview(RelLogData data, QWidget *parent = nullptr);
    ~RelLogPreview() override;

    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QAction *exportPdfAction() const { return m_exportPdf; }

    // Asks where to save the PDF (empty: the user gave up). A file dialog by
    // default.
    using PathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    void setPathChooser(PathChooser chooser);

    // Asks for the file and writes it; false when given up or not written
    // (the user is told why).
    bool exportPdf();

private:
    RelLogPreview(std::unique_ptr<QPrinter> printer, RelLogData data, QWidget *parent);

    std::unique_ptr<QPrinter> m_printer;
    RelLogData m_data;
    QPrintPreviewWidget *m_preview = nullptr;
    QAction *m_exportPdf = nullptr;
    PathChooser m_chooser;
};

// Shows the report's preview and returns when the user closes it.
void PreviewRelLog(const RelLogData &data, QWidget *parent = nullptr);
