/*
 * Builds the options for the demo installation. The order of zorvScripts is the order in which the
 * scripts fill the database: schema first, then demo rows, then the execution, transfer, works and
 * legal tables with their demo rows. A 2015 year adds one more accounting script. A separate PCASP
 * database and a list of five revenue codes complete the installation.
 */
#include "support/Demo.h"

namespace testsupport {

InstallationOptions DemoOptions(const QString &root, const QString &year)
{
    // LUMEQ_DEMO_SQL_DIR comes from the build. Scripts named with this prefix are the demo's own;
    // bare names are handled by the installation.
    const QString demo = QStringLiteral(LUMEQ_DEMO_SQL_DIR) + QLatin1Char('/');
    InstallationOptions o;
    o.root = root;
    o.year = year;
    o.zorvScripts = {QStringLiteral("frame.sql"),     QStringLiteral("pcasp_zorv.sql"),
                     QStringLiteral("generator.sql"), QStringLiteral("orcamento.sql"),
                     QStringLiteral("contabil.sql"),
                     demo + QStringLiteral("zorv_demo.sql"), demo + QStringLiteral("orcamento.sql"),
                     demo + QStringLiteral("contabil.sql")};
    // The tables of the budget execution, transfers and works come after the
    // demo's budget rows, which fill the allotments without naming their
    // columns.
    for (const QString &s : {QStringLiteral("despesa.sql"), QStringLiteral("execucao.sql"),
                             QStringLiteral("transferencias_obras.sql")})
        if (!o.zorvScripts.contains(s))
            o.zorvScripts << s;
    // These demo rows need the execution and works tables added just above, so they must follow
    // them.
    o.zorvScripts << demo + QStringLiteral("execucao.sql") << demo + QStringLiteral("transferencias_obras.sql");
    o.zorvScripts << QStringLiteral("juridico.sql") << demo + QStringLiteral("juridico.sql");
    // Only the exact string "2015" adds the extra accounting rows; any other year uses the 2017
    // set alone.
    if (year == QLatin1String("2015"))
        o.zorvScripts << demo + QStringLiteral("2015/contabil_2015.sql");
    // The PCASP schema and its demo rows go into their own database, separate from the main
    // scripts.
    o.pcaspDatabase = true;
    o.pcaspScripts = {QStringLiteral("pcasp.sql"), QStringLiteral("pcasp_demo.sql")};
    o.revenueList = true;
    o.revenueCodes = {
        {QStringLiteral("1112020000"), QStringLiteral("IMPOSTO PREDIAL E TERRITORIAL URBANO")},
        {QStringLiteral("1113050100"), QStringLiteral("IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA")},
        {QStringLiteral("1721010200"), QStringLiteral("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS")},
        {QStringLiteral("1722010100"), QStringLiteral("COTA-PARTE DO ICMS")},
        {QStringLiteral("1325010100"), QStringLiteral("RENDIMENTOS DE APLICAÇÕES FINANCEIRAS")},
    };
    return o;
}

} // namespace testsupport
