/*
 * Builds the final account summary: statement rows read for the chosen level, group, unit and
 * warehouse, then turned into a printout or an exported grid. open() resets the statement date and
 * loads the selectors. For the previous-year variant it also reopens the previous year's
 * connection before refresh() reads the rows. The setters only store values, so refresh() must run
 * again after any choice changes. m_rows is shared by render, print and exportRows, and
 * m_previousConnection names the extra connection, which is closed on reopening and on
 * destruction.
 */
#include "reports/finalaccountsummarylogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/dblocation.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFileInfo>

const QString FinalAccountSummaryLogic::caption = QStringLiteral("TAŞINIR KESİN HESAP İCMAL CETVELİ");
const QString FinalAccountSummaryLogic::openFailedMessage = QStringLiteral("Veritabanı açılamadı");

FinalAccountSummaryLogic::FinalAccountSummaryLogic(Session& session, Variant variant)
    : m_session(session), m_variant(variant), m_selectors(session)
{}

FinalAccountSummaryLogic::~FinalAccountSummaryLogic()
{
    // The previous year's connection is closed together with the object that named it.
    closePreviousYear();
}

QStringList FinalAccountSummaryLogic::levelChoices()
{
    // The indices match StatementQuery::Level, so a choice index converts straight to a level.
    return {QStringLiteral("Tümü"),       QStringLiteral("I. Düzey"),  QStringLiteral("II. Düzey"),
            QStringLiteral("III. Düzey"), QStringLiteral("IV. Düzey"), QStringLiteral("V. Düzey")};
}

QStringList FinalAccountSummaryLogic::groupChoices()
{
    // Index 0 means no prefix. For any other index, query() uses the first three characters; index
    // 3, for example, gives "254".
    return {QStringLiteral("Tümü"), QStringLiteral("150 - İlk Madde ve Malzemeler"),
            QStringLiteral("253 - Tesis, Makine ve Cihazlar"), QStringLiteral("254 - Taşıtlar Grubu"),
            QStringLiteral("255 - Demirbaşlar Grubu")};
}

void FinalAccountSummaryLogic::closePreviousYear()
{
    // An empty name means no connection is open, so calling this twice does nothing the second
    // time.
    if (m_previousConnection.isEmpty())
        return;
    closeConnection(m_previousConnection);
    m_previousConnection.clear();
}

bool FinalAccountSummaryLogic::previousYearOpen() const
{
    return !m_previousConnection.isEmpty();
}

DbError FinalAccountSummaryLogic::open()
{
    // The statement date goes back to today on every open, replacing any date set before.
    m_date = m_session.clock().today();
    // A selector error ends the open before the connection or the rows are touched.
    if (DbError e = m_selectors.load())
        return e;
    if (m_variant == Variant::PreviousYear) {
        // Closed first, so reopening never leaves two connections under this object's name.
        closePreviousYear();
        DbLocation previous = m_session.dm().location();
        // For working year Y the file is TSNR<Y−1>.GDB in the directory of the current database's
        // path. The rest of the location is copied from the current one.
        const QString file = QStringLiteral("TSNR%1.GDB").arg(m_session.workingYear.toInt() - 1);
        previous.path = QFileInfo(previous.path).dir().filePath(file);
        // The object's address makes the name unique per instance, so two windows never close each
        // other's connection.
        const QString name = QStringLiteral("previous-year-%1").arg(quintptr(this));
        DbError e;
        const QSqlDatabase db = openConnection(previous, name, &e);
        // On failure the name stays empty and only the message reports it. open() still returns
        // refresh()'s result, which is then empty rows with no error.
        if (e || !db.isOpen())
            m_session.messages().show(openFailedMessage);
        else
            m_previousConnection = name;
    }
    return refresh();
}

StatementQuery FinalAccountSummaryLogic::query() const
{
    StatementQuery q;
    q.form = StatementQuery::Form::Summary;
    q.level = m_level;
    q.unitCode = m_selectors.unitCode();
    q.warehouseCode = m_selectors.warehouseCode();
    q.codePrefix = m_group > 0 ? groupText().left(3) : QString();
    q.withoutTransfers = m_withoutTransfers;
    q.inflation = m_inflation;
    return q;
}

DbError FinalAccountSummaryLogic::refresh()
{
    const StatementQuery q = query();
    // Without the previous year's connection, this variant shows no rows and reports no error.
    if (m_variant == Variant::PreviousYear && !previousYearOpen()) {
        m_rows.clear();
        return {};
    }
    // Rows come from the working year's database. An error returns at once, before anything is
    // carried over.
    if (DbError e = StatementFigures(m_session.dm().mainConnection()).rows(q, &m_rows))
        return e;
    if (m_variant == Variant::PreviousYear)
        return StatementFigures(QSqlDatabase::database(m_previousConnection, false)).carryFromPreviousYear(q, &m_rows);
    return {};
}

MemoryRowSource FinalAccountSummaryLogic::printRows(const QList<StatementRow>& rows)
{
    MemoryRowSource out({QStringLiteral("HESKOD"), QStringLiteral("ACIK"), QStringLiteral("OLCU"),
                         QStringLiteral("DEVTOP"), QStringLiteral("YILTOP"), QStringLiteral("GENTOP"),
                         QStringLiteral("CIKTOP"), QStringLiteral("DEV1TOP"), QStringLiteral("TOPLAM")});
    out.reserve(int(rows.size()));
    // Amounts stay Currency values inside the variants, not formatted text.
    auto v = [](Currency c) { return QVariant::fromValue(c); };
    for (const StatementRow& r : rows)
        out.addRow(QVariantList{r.code, r.name, r.measure, v(r.carriedTotal), v(r.enteredTotal), v(r.grandTotal),
                                v(r.exitedTotal), v(r.nextTotal), v(r.nextWithVat)});
    return out;
}

PageModel FinalAccountSummaryLogic::render() const
{
    FinalAccountSummaryPrintout::Values v;
    v.institution = m_session.tanim.kurum;
    v.groupText = groupText();
    v.year = m_session.workingYear;
    v.date = m_date;
    v.central = m_signatories.central;
    v.administrator = m_signatories.administrator;
    v.chair = m_signatories.chair;
    // The header and signature blocks come from the session, the statement date and m_signatories.
    // The rows are those of the last refresh.
    return ReportRenderer(FinalAccountSummaryPrintout::definition(v)).render(printRows(m_rows));
}

ReportOutput::Result FinalAccountSummaryLogic::print(ReportOutput& output)
{
    // Cancelling the dialog renders nothing and leaves reportShown unset.
    if (!output.choosePrinter())
        return ReportOutput::Result::Cancelled;
    const PageModel model = render();
    m_session.reportShown = true;
    return output.show(model, m_session.tanim.previewReports());
}

GridExport::Result FinalAccountSummaryLogic::exportRows(GridExport& exporter)
{
    // Title line one is the caption behind 27 blanks. Line two joins the institution, the chosen
    // group and the budget year.
    m_export.prepare(QString(27, QLatin1Char(' ')) + caption,
                     QStringLiteral("Kurum Adı:") + m_session.tanim.kurum + QStringLiteral("      Taşınır Kodu:") +
                         groupText() + QStringLiteral("        Bütçe Yılı:") + m_session.workingYear,
                     QStringLiteral("HHHEEEEEE"));
    // Ten captions in the grid's order, with the measure before the name, unlike the printout.
    const QStringList captions{QStringLiteral("Taşınır I.Düzey Kodu"),
                               QStringLiteral("Ölçüsü"),
                               QStringLiteral("Taşınır I. Düzey Detay Adı"),
                               QStringLiteral("Geç.Yıl.Dev.Tut"),
                               QStringLiteral("Dev. Kdv Dahil"),
                               QStringLiteral("Bu Yıl Gir.Tut"),
                               QStringLiteral("Bu Yıl Çık.Tut"),
                               QStringLiteral("Top.Mik"),
                               QStringLiteral("Gelecek Yıla Dev."),
                               QStringLiteral("Kdv Dahil")};
    QList<QStringList> rows;
    // Each row is formatted text: money for the amounts and the general format for the total
    // quantity.
    for (const StatementRow& r : m_rows)
        rows << QStringList{r.code,
                            r.measure,
                            r.name,
                            TurkishFormat::money(r.carriedTotal),
                            TurkishFormat::money(r.carriedWithVat),
                            TurkishFormat::money(r.enteredTotal),
                            TurkishFormat::money(r.exitedTotal),
                            TurkishFormat::general(r.totalQuantity),
                            TurkishFormat::money(r.nextTotal),
                            TurkishFormat::money(r.nextWithVat)};
    return exporter.exportTable(captions, rows, m_export.description());
}
