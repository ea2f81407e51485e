/*
 * Builds the carry-forward dialog around a CarryForwardLogic it owns, showing the logic's two
 * lists in read-only grids with the next year's database version above them. run() calls prepare()
 * before exec(). prepare() activates the logic, shows the version, enables the run button only
 * when canRun() allows it, and reloads both grids. carryForward() asks, runs, sets the button
 * again from canRun() and shows the proof only after a successful run. The Escape button closes
 * the next year's connection before rejecting the dialog.
 */
#include "yearend/carryforwardwindow.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Prices and quantities alike go through this one money format, so every figure column reads the
// same way.
QVariant figure(Currency value)
{
    return TurkishFormat::money(value);
}
// Used for every numeric column, so figures line up on the right.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

CarryForwardWindow::CarryForwardWindow(Session& session, QWidget* parent) : ButtonCloseDialog(parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMDEVIR"));
    setWindowTitle(QStringLiteral("Taşınır Devir İşlemleri"));
    resize(1000, 680);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Versiyonu"), this));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("version"));
    header->addWidget(m_version);
    header->addStretch(1);
    layout->addLayout(header);

    using C = ConsumablesStockRow;
    // Each column pairs a heading with a function from the row to its shown value. Price and VAT
    // rate are kept as QVariants and turned into Currency here; the stock column is worked out by
    // mevcut() rather than read from a field.
    m_consumablesModel = new RowTableModel<C>(
        {{QStringLiteral("Birim"), [](const C& r) { return r.bkod; }},
         {QStringLiteral("Taşınır Kodu"), [](const C& r) { return r.heskod; }},
         {QStringLiteral("Taşınır Adı"), [](const C& r) { return r.acik; }},
         {QStringLiteral("Ölçü"), [](const C& r) { return r.olcu; }},
         {QStringLiteral("Fiyatı"), [](const C& r) { return figure(Currency::fromVariant(r.bfiyat)); }, kRight},
         {QStringLiteral("Kdv.Or"), [](const C& r) { return TurkishFormat::general(Currency::fromVariant(r.kdvor)); },
          kRight},
         {QStringLiteral("Giren Miktar"), [](const C& r) { return figure(r.gmik); }, kRight},
         {QStringLiteral("Çıkan Miktar"), [](const C& r) { return figure(r.cmik); }, kRight},
         {QStringLiteral("Stok Miktarı"), [](const C& r) { return figure(r.mevcut()); }, kRight}},
        this);
    // The model gets the address of the logic's own list; m_logic is a member of this window, so
    // that address stays valid as long as the window, and refreshLists only asks the models to
    // reload.
    m_consumablesModel->setSource(&m_logic.consumables());
    layout->addWidget(new QLabel(QStringLiteral("SARF MALZEME STOK LİSTESİ"), this));
    m_consumablesGrid = makeListGrid(m_consumablesModel, this);
    m_consumablesGrid->setObjectName(QStringLiteral("FDSARF"));
    // One width per column, in the order of the nine columns above; most are sized to fit a sample
    // text.
    setColumnWidths(m_consumablesGrid,
                    {ColumnWidth::fits("B01234"), ColumnWidth::fits("150.01.01.01.01.01"), ColumnWidth::chars(24),
                     ColumnWidth::fits("ADET"), ColumnWidth::fits("123.456,00"), ColumnWidth::fits("18"),
                     ColumnWidth::fits("12.345,00"), ColumnWidth::fits("12.345,00"), ColumnWidth::fits("12.345,00")});
    layout->addWidget(m_consumablesGrid, 1);

    using D = DurableStockLine;
    m_durablesModel = new RowTableModel<D>(
        {{QStringLiteral("Birim"), [](const D& r) { return r.bkod; }},
         {QStringLiteral("Sicil No"), [](const D& r) { return r.sicil; }, kRight},
         {QStringLiteral("Taşınır Kodu"), [](const D& r) { return r.heskod; }},
         {QStringLiteral("Taşınır Adı"), [](const D& r) { return r.acik; }},
         {QStringLiteral("Ölçü"), [](const D& r) { return r.olcu; }},
         {QStringLiteral("Fiyatı"), [](const D& r) { return figure(Currency::fromVariant(r.bfiyat)); }, kRight},
         {QStringLiteral("Kdv.Or"), [](const D& r) { return TurkishFormat::general(Currency::fromVariant(r.kdvor)); },
          kRight},
         {QStringLiteral(" Miktar"), [](const D& r) { return figure(r.remaining()); }, kRight}},
        this);
    // Same arrangement as the consumables grid; here the quantity column shows remaining() of each
    // durable line.
    m_durablesModel->setSource(&m_logic.durables());
    layout->addWidget(new QLabel(QStringLiteral("DEMİRBAŞ MALZEME  LİSTESİ"), this));
    m_durablesGrid = makeListGrid(m_durablesModel, this);
    m_durablesGrid->setObjectName(QStringLiteral("FDDBAS"));
    // Eight widths for the eight durable columns, in the same order.
    setColumnWidths(m_durablesGrid,
                    {ColumnWidth::fits("B01234"), ColumnWidth::fits("123456"), ColumnWidth::fits("255.01.01.01.01.01"),
                     ColumnWidth::chars(24), ColumnWidth::fits("ADET"), ColumnWidth::fits("123.456,00"),
                     ColumnWidth::fits("18"), ColumnWidth::fits("12.345,00")});
    layout->addWidget(m_durablesGrid, 1);

    auto* buttons = new QHBoxLayout;
    // Starts disabled; prepare() enables it only once the next year's database is open and no run
    // has succeeded.
    m_run = addButton(buttons, m_logic.buttonCaption(), {}, [this] { carryForward(); });
    m_run->setObjectName(QStringLiteral("BTNDEV"));
    m_run->setEnabled(false);
    buttons->addStretch(1);
    // The next year's connection is closed before the dialog is rejected, so leaving by Escape
    // does not keep it open.
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] {
        m_logic.close();
        closeWith(QDialog::Rejected);
    });
    layout->addLayout(buttons);
}

CarryForwardWindow::~CarryForwardWindow() = default;

int CarryForwardWindow::run()
{
    // The opening steps run before the modal loop, so the dialog first appears with its state
    // already set.
    prepare();
    return exec();
}

void CarryForwardWindow::prepare()
{
    m_run->setText(m_logic.buttonCaption());
    // The button is disabled and the version cleared first, so a failed activation leaves no stale
    // version and no enabled button.
    m_run->setEnabled(false);
    m_version->clear();
    {
        BusyCursor busy;
        // The return value is not needed here: canRun() and nextVersion() afterwards reflect
        // whatever activation reached.
        m_logic.activate();
    }
    m_version->setText(m_logic.nextVersion());
    m_run->setEnabled(m_logic.canRun());
    // Both lists are reloaded even when activation failed.
    refreshLists();
}

void CarryForwardWindow::carryForward()
{
    // canRun() is checked again because carryForward() is public and can be called without the
    // button; confirmRun() returns false on No, which ends here.
    if (!m_logic.canRun() || !m_logic.confirmRun())
        return;
    bool done = false;
    {
        BusyCursor busy;
        done = m_logic.run();
    }
    // After a successful run canRun() is false, because the logic marks the run as done, so the
    // button goes off and the run cannot be repeated. After a failed run it stays on while the
    // database is open.
    m_run->setEnabled(m_logic.canRun());
    // What the year closed with against what the next one opened with.
    if (done) {
        BusyCursor busy;
        m_logic.showProof();
    }
}

void CarryForwardWindow::refreshLists()
{
    m_consumablesModel->reload();
    m_durablesModel->reload();
}
