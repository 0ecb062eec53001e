// LUMEQ2017: start-up. The main window comes first (its creation must not
// touch the data module), then the data module, which opens the accounting
// database, then the image module; the event loop shows the main window and
// runs its start-up checks. No command-line argument is read.
#include "AppSettings.h"
#include "AppTermination.h"
#include "BaseDados.h"
#include "Localizacao.h"
#include "RelLog.h"
#include "ui/Application.h"
#include "ui/FrmPrincipal.h"
#include "ui/MessageBoxes.h"
#include "ui/RelLogPreview.h"
#include "ui/UImg.h"

#include <memory>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("LUMEQ2017"));
    // Only a termination request ends the program, never the last window.
    app.setQuitOnLastWindowClosed(false);

    // Qt's own dialogs (print preview, folder chooser) speak Portuguese too.
    InstalaTraducoesQt(app, ProgramDir());
    InstallMessageBoxes();
    LoadAppSettings(ProgramDir() + QStringLiteral("LUMEQ2017.INI"));
    InstalaAparencia(app);
    TDM::SetRelLogPrinter([](const RelLogData &data) { PreviewRelLog(data, FrmPrincipal); });

    FrmPrincipal = new TFrmPrincipal;

    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    DM->DataModuleCreate();

    auto img = std::make_unique<TDMImg>();
    DMImg = img.get();

    // A start-up that already asked for the end (driver library or the
    // chart-of-accounts database missing) has said so: no further checks.
    int rc = 0;
    if (!TerminationRequested()) {
        FrmPrincipal->showMaximized();
        rc = TApplication::exec();
    }

    delete FrmPrincipal;
    DMImg = nullptr;
    img.reset();
    dm.reset();
    return rc;
}
