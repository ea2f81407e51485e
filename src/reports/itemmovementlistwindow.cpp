/*
 * Shows one lot's movement lines in a grid, with entered, exited and remaining totals beneath.
 * showLot() or prepare() hands the lot to ItemMovementListLogic and opens the window, and fill()
 * puts up the heading and refreshes. Each refresh copies the two check boxes into the logic,
 * reruns the query and reloads the model, which reads the logic's line list through a pointer. It
 * then rewrites the three total labels, which are found again by their caption.
 */
#include "reports/itemmovementlistwindow.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kQuantity = QStringLiteral("#,#");

// Zero shows blank, so an entry line shows only its G.Miktar and an exit line only its Ç.Miktar; a
// line of unknown type shows both blank.
QString quantityOrBlank(Currency c)
{
    return c == Currency() ? QString() : TurkishFormat::general(c);
}

} // namespace

ItemMovementListWindow::ItemMovementListWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::Always, parent), m_logic(session.dm().mainConnection())
{
    setObjectName(QStringLiteral("TFRMTASHAR"));
    setWindowTitle(ItemMovementListLogic::caption);
    resize(1150, 600);
    auto* layout = new QVBoxLayout(this);

    m_heading = new QLabel(this);
    m_heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(m_heading);
    auto* switches = new QHBoxLayout;
    m_byRegistry = new QCheckBox(QStringLiteral("Sicil No'ya göre liste"), this);
    m_samePriceAndVat = new QCheckBox(QStringLiteral("Fiyat ve Kdv Eşitle"), this);
    switches->addWidget(m_byRegistry);
    switches->addWidget(m_samePriceAndVat);
    switches->addStretch();
    layout->addLayout(switches);

    using L = ItemMovementLine;
    // Eleven columns, in the order of the widths set below; fisno and registry are returned as
    // numbers, the quantities through quantityOrBlank.
    m_model = new Model(
        {
            {QStringLiteral("Türü"), [](const L& l) { return l.type; }},
            {QStringLiteral("Birimi"), [](const L& l) { return l.unitName; }},
            {QStringLiteral("Fiş No"), [](const L& l) { return l.fisno; }, kRight},
            {QStringLiteral("Tarih"), [](const L& l) { return TurkishFormat::date(l.date); }},
            {QStringLiteral("Sicil No"), [](const L& l) { return l.registry; }, kRight},
            {QStringLiteral("G.Miktar"), [](const L& l) { return quantityOrBlank(l.entered); }, kRight},
            {QStringLiteral("Ç.Miktar"), [](const L& l) { return quantityOrBlank(l.exited); }, kRight},
            {QStringLiteral("Ölçü"), [](const L& l) { return l.measure; }},
            {QStringLiteral("Birim Fiyat"), [](const L& l) { return TurkishFormat::money(l.price); }, kRight},
            {QStringLiteral("KDV.Or."), [](const L& l) { return TurkishFormat::general(l.vatRate); }, kRight},
            {QStringLiteral("Geldiği/Verildiği Yer"), [](const L& l) { return l.place; }},
        },
        this);
    m_model->setSource(&m_logic.lines());
    QTableView* grid = makeListGrid(m_model, this);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // One width per model column in the same order; the first fits the longest type text,
    // B.Transfer.
    setColumnWidths(grid, {ColumnWidth::fits("B.Transfer"), ColumnWidth::chars(18), ColumnWidth::fits("99999"),
                           ColumnWidth::fits("00.00.0000"), ColumnWidth::fits("9999999"),
                           ColumnWidth::fits("9.999.999"), ColumnWidth::fits("9.999.999"), ColumnWidth::fits("LİTRE"),
                           ColumnWidth::fits("9.999.999,99"), ColumnWidth::fits("KDV.Or."), ColumnWidth::chars(30)});
    layout->addWidget(grid, 1);

    auto* bottom = new QHBoxLayout;
    // The caption with its leading space is also the key in m_totals, so refresh() and totalText()
    // must use exactly these strings.
    for (const QString& caption :
         {QStringLiteral(" Giren Miktar"), QStringLiteral(" Çıkan Miktar"), QStringLiteral(" Kalan Miktar")}) {
        bottom->addWidget(new QLabel(caption, this));
        auto* value = new QLabel(this);
        value->setMinimumWidth(90);
        value->setAlignment(kRight);
        value->setFrameShape(QFrame::StyledPanel);
        bottom->addWidget(value);
        bottom->addSpacing(12);
        m_totals.insert(caption, value);
    }
    bottom->addStretch();
    addExitButton(bottom);
    layout->addLayout(bottom);

    // Both switches rerun the query; refresh() reads their state itself, so the toggled value is
    // not needed.
    for (QCheckBox* box : {m_byRegistry, m_samePriceAndVat})
        connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
}

ItemMovementListWindow::~ItemMovementListWindow() = default;

int ItemMovementListWindow::showLot(const QString& code, const QString& heading, Currency price, Currency vatRate,
                                    qint64 registry)
{
    // The lot is set before run(), so the window that run() shows is for this lot.
    m_logic.setLot(code, heading, price, vatRate, registry);
    return run();
}

void ItemMovementListWindow::prepare(const QString& code, const QString& heading, Currency price, Currency vatRate,
                                     qint64 registry)
{
    // Same as showLot() but opens without the modal run.
    m_logic.setLot(code, heading, price, vatRate, registry);
    open();
}

void ItemMovementListWindow::fill()
{
    m_heading->setText(m_logic.heading());
    refresh();
}

void ItemMovementListWindow::refresh()
{
    // The switches are copied into the logic on each refresh rather than on toggle, so fill() also
    // picks up whatever state they already have.
    m_logic.setByRegistry(m_byRegistry->isChecked());
    m_logic.setSamePriceAndVat(m_samePriceAndVat->isChecked());
    {
        BusyCursor busy;
        showError(m_logic.refresh());
    }
    m_model->reload();
    // All three totals use the #,# pattern of kQuantity; remaining is entered minus exited, e.g.
    // 15 and 3 give 12.
    m_totals.value(QStringLiteral(" Giren Miktar"))->setText(TurkishFormat::number(m_logic.entered(), kQuantity));
    m_totals.value(QStringLiteral(" Çıkan Miktar"))->setText(TurkishFormat::number(m_logic.exited(), kQuantity));
    m_totals.value(QStringLiteral(" Kalan Miktar"))->setText(TurkishFormat::number(m_logic.remaining(), kQuantity));
}

QString ItemMovementListWindow::headingText() const
{
    return m_heading->text();
}

QString ItemMovementListWindow::totalText(const QString& caption) const
{
    // An unknown caption gives an empty string rather than touching a null label.
    const QLabel* label = m_totals.value(caption);
    return label ? label->text() : QString();
}
