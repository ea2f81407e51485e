/*
 * The shared dialog base for report windows. run() calls open() and then exec(). open() picks,
 * from the Opening mode and the session's reportShown flag, whether to call fill(), and may commit
 * first. printReport() renders a definition and sets the flag before showing the output, so the
 * reactivated() call that follows skips the refill. The selector combo boxes forward the user's
 * choices to ReportSelectors. showSelectors() mutes those handlers through m_loading while it
 * writes into the boxes.
 */
#include "reports/reportwindow.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/printerdialog.h"
#include "platform/report/reportrenderer.h"
#include "platform/ui/messages.h"
#include "reports/reportselectors.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>

ReportWindow::ReportWindow(Session& session, Opening opening, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_opening(opening)
{
    // No system close box: only "ESC-Çıkış" closes.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
}

ReportWindow::~ReportWindow() = default;

int ReportWindow::run()
{
    open();
    return exec();
}

void ReportWindow::open()
{
    // Always fills on every call. The other two modes return at once while session.reportShown is
    // true.
    if (m_opening != Opening::Always && m_session.reportShown)
        return;
    if (m_opening == Opening::CommitUnlessReportShown && m_session.dm().inTransaction()) {
        // A failed commit is reported, but fill() still runs afterwards.
        if (DbError e = m_session.dm().commit())
            showError(e);
    }
    fill();
}

void ReportWindow::reactivated()
{
    // printReport() sets the flag before showing its output, so this call made just after printing
    // does not refill.
    if (m_session.reportShown)
        return;
    fill();
}

void ReportWindow::showError(const DbError& error)
{
    if (error)
        m_session.messages().show(error.text());
}

ReportOutput::Result ReportWindow::printReport(const ReportDefinition& definition, const RowSource& rows)
{
    ReportOutput::Result result = ReportOutput::Result::Empty;
    withReportOutput([&](ReportOutput& output) {
        // Report windows ask no printer dialog: the preview switch alone decides.
        const PageModel model = ReportRenderer(definition).render(rows);
        // The flag is set before show() so that reactivated() below finds it set.
        m_session.reportShown = true;
        result = output.show(model, m_session.tanim.previewReports());
    });
    reactivated();
    return result;
}

void ReportWindow::withReportOutput(const std::function<void(ReportOutput&)>& use)
{
    // A dialog injected through setPrinterDialog() takes precedence. Otherwise one owned dialog is
    // created on first use and reused on later calls.
    if (!m_printerDialog) {
        if (!m_ownPrinterDialog)
            m_ownPrinterDialog = std::make_unique<WidgetPrinterDialog>(this);
        m_printerDialog = m_ownPrinterDialog.get();
    }
    // A new output object is built on each call. The preview handler is passed to it only when one
    // was set.
    WidgetReportOutput output(m_session.messages(), *m_printerDialog, this);
    if (m_previewHandler)
        output.setPreviewHandler(m_previewHandler);
    use(output);
}

QPushButton* ReportWindow::addExitButton(QBoxLayout* layout)
{
    m_exit = addButton(layout, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    return m_exit;
}

QComboBox* ReportWindow::makeUnitSelector(ReportSelectors& selectors, std::function<void()> changed)
{
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unit"));
    // selectors is captured by reference, so it must outlive this combo box.
    connect(m_unit, &QComboBox::currentTextChanged, this, [this, &selectors, changed](const QString& text) {
        // While showSelectors() refills the box, its clear() and setCurrentText() calls emit this
        // signal. This check keeps those calls from reaching chooseUnit().
        if (m_loading)
            return;
        showError(selectors.chooseUnit(text));
        if (changed)
            changed();
    });
    return m_unit;
}

QComboBox* ReportWindow::makeWarehouseSelector(ReportSelectors& selectors, std::function<void()> changed)
{
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("warehouse"));
    connect(m_warehouse, &QComboBox::currentTextChanged, this, [this, &selectors, changed](const QString& text) {
        if (m_loading)
            return;
        showError(selectors.chooseWarehouse(text));
        if (changed)
            changed();
    });
    return m_warehouse;
}

QComboBox* ReportWindow::makeMonthSelector(ReportSelectors& selectors, std::function<void()> changed)
{
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("month"));
    m_month->addItems(ReportSelectors::monthChoices());
    // The month goes to the logic by index, so the item order must match monthChoices().
    connect(m_month, &QComboBox::currentIndexChanged, this, [this, &selectors, changed](int index) {
        if (m_loading)
            return;
        selectors.chooseMonth(index);
        if (changed)
            changed();
    });
    return m_month;
}

void ReportWindow::loadSelectors(ReportSelectors& selectors)
{
    showError(selectors.load());
    showSelectors(selectors);
}

void ReportWindow::showSelectors(const ReportSelectors& selectors)
{
    m_loading = true;
    if (m_unit) {
        m_unit->clear();
        m_unit->addItems(selectors.unitChoices());
        // The current unit is added when it is missing from the choices, so setCurrentText() can
        // still display it.
        if (m_unit->findText(selectors.unitText()) < 0)
            m_unit->addItem(selectors.unitText());
        m_unit->setCurrentText(selectors.unitText());
        m_unit->setEnabled(!selectors.unitLocked());
    }
    if (m_warehouse) {
        m_warehouse->clear();
        m_warehouse->addItems(selectors.warehouseChoices());
        m_warehouse->setCurrentText(selectors.warehouseText());
    }
    // Only the index is set here, because the month items were added once in makeMonthSelector().
    if (m_month)
        m_month->setCurrentIndex(selectors.month());
    m_loading = false;
}

GridExport ReportWindow::makeExporter() const
{
    return GridExport(m_session.messages(), m_exportOpener);
}

GridExport::Result ReportWindow::shown(const GridExport::Result& result)
{
    // Only a failure that carries a message is shown. The result is returned unchanged either way.
    if (result.outcome == GridExport::Outcome::Failed && !result.error.isEmpty())
        m_session.messages().show(result.error);
    return result;
}
