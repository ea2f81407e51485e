/*
 * Builds the movements window for one item: a header with the code, the name and a unit selector,
 * the entry grid, a tab widget holding the exit and custody grids, and six total labels. The three
 * grids are RowTableModels pointed at the logic's own lists, so they show whatever the logic last
 * read and need only reload() after each refresh. showItem or prepare hand the item to the logic,
 * and fill shows it, loads the selectors and refreshes. refresh reads the logic again and rewrites
 * every total label from totalText, using the label's caption as the key.
 */
#include "reports/stockmovementswindow.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The alignment shared by number columns and total labels.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QString quantity(Currency c)
{
    // Quantities use the general number format, while prices and amounts use the money format
    // below.
    return TurkishFormat::general(c);
}

QString money(Currency c)
{
    return TurkishFormat::money(c);
}

QTableView* grid(QAbstractItemModel* model, QWidget* parent, const QList<ColumnWidth>& widths)
{
    // The setup shared by all three grids: 20-pixel rows, the given column widths, and a 110-pixel
    // minimum height so that an empty list still takes room.
    QTableView* g = makeListGrid(model, parent);
    g->verticalHeader()->setDefaultSectionSize(20);
    setColumnWidths(g, widths);
    g->setMinimumHeight(110);
    return g;
}

} // namespace

StockMovementsWindow::StockMovementsWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::Always, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMSTKHAR"));
    setWindowTitle(StockMovementsLogic::caption);
    resize(1100, 680);
    auto* layout = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    m_code = new QLabel(this);
    m_name = new QLabel(this);
    m_code->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_name->setStyleSheet(QStringLiteral("font-weight: bold"));
    // Changing the unit re-reads the three lists and the totals for that unit.
    m_unit = makeUnitSelector(m_logic.selectors(), [this] { refresh(); });
    head->addWidget(new QLabel(QStringLiteral("Taşınır Kodu"), this), 0, 0);
    head->addWidget(m_code, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Harcama Birimi"), this), 0, 2);
    head->addWidget(m_unit, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Taşınır Adı"), this), 1, 0);
    head->addWidget(m_name, 1, 1, 1, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    layout->addLayout(head);

    // Widths fitted to sample texts of the widest expected values, shared by the three grids.
    const ColumnWidth number = ColumnWidth::fits("99999");
    const ColumnWidth date = ColumnWidth::fits("00.00.0000");
    const ColumnWidth amount = ColumnWidth::fits("99.999.999,99");
    const ColumnWidth count = ColumnWidth::fits("9.999.999");
    using E = StockEntryLine;
    // Each column is a caption, a getter on one line and an optional alignment. The entry grid has
    // eight columns, matching the eight widths given below.
    m_entryModel = new RowTableModel<E>(
        {
            {QStringLiteral("İşlem No"), [](const E& l) { return l.fisno; }, kRight},
            {QStringLiteral("Birimi"), [](const E& l) { return l.unitName; }},
            {QStringLiteral("İşlem Tarihi"), [](const E& l) { return TurkishFormat::date(l.date); }},
            {QStringLiteral("İşlem Çeşidi"), [](const E& l) { return l.kind; }},
            {QStringLiteral("Nereden Geldiği"), [](const E& l) { return l.firm; }},
            {QStringLiteral("Miktarı"), [](const E& l) { return quantity(l.quantity); }, kRight},
            {QStringLiteral("Birim Fiyatı"), [](const E& l) { return money(l.price); }, kRight},
            {QStringLiteral("Tutarı"), [](const E& l) { return money(l.amount); }, kRight},
        },
        this);
    // The model keeps a pointer to the logic's list, which m_logic owns and refills in place;
    // m_logic lives as long as the window does.
    m_entryModel->setSource(&m_logic.entries());
    auto* entryCaption = new QLabel(QStringLiteral("MALZEME GİRİŞ LİSTESİ"), this);
    entryCaption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(entryCaption);
    // A stretch of 1 makes the entry grid share extra height with the tab pages, which also get 1.
    layout->addWidget(grid(m_entryModel, this,
                           {number, ColumnWidth::chars(20), date, ColumnWidth::chars(16), ColumnWidth::chars(28), count,
                            amount, amount}),
                      1);

    using X = StockExitLine;
    m_exitModel = new RowTableModel<X>(
        {
            {QStringLiteral("İşlem No"), [](const X& l) { return l.fisno; }, kRight},
            {QStringLiteral("İşlem Tarihi"), [](const X& l) { return TurkishFormat::date(l.date); }},
            {QStringLiteral("İşlem Çeşidi"), [](const X& l) { return l.kind; }},
            {QStringLiteral("Nereye ve Kime Verildiği"), [](const X& l) { return l.place; }},
            {QStringLiteral("Miktarı"), [](const X& l) { return quantity(l.quantity); }, kRight},
            {QStringLiteral("Birim Fiyatı"), [](const X& l) { return money(l.price); }, kRight},
            {QStringLiteral("Tutarı"), [](const X& l) { return money(l.amount); }, kRight},
        },
        this);
    m_exitModel->setSource(&m_logic.exits());
    using Z = StockCustodyLine;
    m_custodyModel = new RowTableModel<Z>(
        {
            {QStringLiteral("İşlem No"), [](const Z& l) { return l.fisno; }, kRight},
            {QStringLiteral("İşlem Tarihi"), [](const Z& l) { return TurkishFormat::date(l.date); }},
            {QStringLiteral("Birim Adı"), [](const Z& l) { return l.unitName; }},
            {QStringLiteral("Sicil No"), [](const Z& l) { return l.registry; }, kRight},
            {QStringLiteral("Adı ve Soyadı"), [](const Z& l) { return l.person; }},
            {QStringLiteral("Görevi"), [](const Z& l) { return l.title; }},
            {QStringLiteral("Miktarı"), [](const Z& l) { return quantity(l.quantity); }, kRight},
        },
        this);
    m_custodyModel->setSource(&m_logic.custody());
    m_pages = new QTabWidget(this);
    // Seven widths for the exit grid's seven columns.
    m_pages->addTab(
        grid(m_exitModel, this, {number, date, ColumnWidth::chars(16), ColumnWidth::chars(40), count, amount, amount}),
        QStringLiteral("Çıkış Listesi"));
    m_pages->addTab(grid(m_custodyModel, this,
                         {number, date, ColumnWidth::chars(20), ColumnWidth::fits("9999999"), ColumnWidth::chars(24),
                          ColumnWidth::chars(16), count}),
                    QStringLiteral("Zimmet Listesi"));
    layout->addWidget(m_pages, 1);

    auto* totals = new QGridLayout;
    // These captions are both the label texts and the keys the logic's totalText compares against,
    // so each must match exactly; a caption it does not know would show empty.
    const QStringList captions{QStringLiteral("GİREN MİKTAR"),   QStringLiteral("GİREN TUTAR"),
                               QStringLiteral("ÇIKAN MİKTAR"),   QStringLiteral("ÇIKAN TUTAR"),
                               QStringLiteral("ZİMMET MİKTARI"), QStringLiteral("KALAN MİKTAR")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* value = new QLabel(this);
        value->setMinimumWidth(110);
        value->setAlignment(kRight);
        value->setFrameShape(QFrame::StyledPanel);
        // Two caption/value pairs per row. For example, i = 3 ("ÇIKAN TUTAR") goes to row 1, with
        // its caption in column 2 and its value in column 3.
        totals->addWidget(new QLabel(captions.at(i), this), i / 2, (i % 2) * 2);
        totals->addWidget(value, i / 2, (i % 2) * 2 + 1);
        // This map from caption to value label is how refresh and totalText find each label.
        m_totals.insert(captions.at(i), value);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals);
    bottom->addStretch();
    addExitButton(bottom);
    layout->addLayout(bottom);
}

StockMovementsWindow::~StockMovementsWindow() = default;

int StockMovementsWindow::showItem(const QString& code, const QString& name)
{
    // The item is set before run() so that it is in place when the window is filled on opening.
    m_logic.setItem(code, name);
    return run();
}

void StockMovementsWindow::prepare(const QString& code, const QString& name)
{
    // Does the same item setup as showItem, but opens the window through open() instead of run().
    m_logic.setItem(code, name);
    open();
}

void StockMovementsWindow::fill()
{
    // Shows the code as setItem stored it, already trimmed.
    m_code->setText(m_logic.code());
    m_name->setText(m_logic.name());
    {
        // The busy cursor covers only the selector load and ends before the selectors are shown.
        BusyCursor busy;
        showError(m_logic.selectors().load());
    }
    showSelectors(m_logic.selectors());
    // Each filling starts on the exit page.
    m_pages->setCurrentIndex(0); // "Çıkış Listesi"
    // Reads the lists for the unit now selected.
    refresh();
}

void StockMovementsWindow::refresh()
{
    {
        BusyCursor busy;
        // An error is shown but does not stop the reload below; the grids then show whatever the
        // logic's lists hold.
        showError(m_logic.refresh());
    }
    // All three models are reset, because the logic clears and refills every list on each refresh.
    m_entryModel->reload();
    m_exitModel->reload();
    m_custodyModel->reload();
    // Each label gets the logic's text for its own caption.
    for (auto it = m_totals.cbegin(); it != m_totals.cend(); ++it)
        it.value()->setText(m_logic.totalText(it.key()));
}

QAbstractItemModel* StockMovementsWindow::entryModel() const
{
    return m_entryModel;
}

QAbstractItemModel* StockMovementsWindow::exitModel() const
{
    return m_exitModel;
}

QAbstractItemModel* StockMovementsWindow::custodyModel() const
{
    return m_custodyModel;
}

QString StockMovementsWindow::totalText(const QString& caption) const
{
    // Reads the shown label, not the logic, so the result reflects the last refresh; an unknown
    // caption gives an empty string.
    const QLabel* label = m_totals.value(caption);
    return label ? label->text() : QString();
}

QString StockMovementsWindow::codeText() const
{
    // The header label's text, i.e. the code as shown.
    return m_code->text();
}

QString StockMovementsWindow::nameText() const
{
    return m_name->text();
}
