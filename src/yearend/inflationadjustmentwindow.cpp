/*
 * Builds the window over InflationAdjustmentLogic: a unit and a year selector on top, the grid of
 * lines with its increase column editable, the calculation as a grid context-menu action, and the
 * F2, F5 and F6 buttons. The model reads the logic's line list by pointer, so fill, refresh and
 * calculate reload it after the logic has replaced that list. Each action first commits the grid's
 * open edit, so that a typed value reaches setIncrease before the logic queries, calculates or
 * saves, or before the index dialog opens. m_loading keeps the year box quiet while showYears
 * refills it.
 */
#include "yearend/inflationadjustmentwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "yearend/inflationadjustmentgrid.h"
#include "yearend/priceindexdialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// Index of "Enflasyon Tutarı", the eighth entry of columns(); both the editable flag and the
// dataChanged range in the constructor depend on it matching that order.
constexpr int kIncreaseColumn = 7;

// The line list, its increase column editable.
class LineModel : public RowTableModel<InflationLine> {
public:
    using RowTableModel::RowTableModel;
    // Adds editability to the increase column only; every other cell keeps the base model's flags.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = RowTableModel::flags(index);
        if (index.column() == kIncreaseColumn)
            f |= Qt::ItemIsEditable;
        return f;
    }
};

QList<RowTableModel<InflationLine>::Column> columns()
{
    using L = InflationLine;
    return {
        {QStringLiteral("Fiş Tarihi"), [](const L& l) { return TurkishFormat::date(l.date); }, kLeft},
        {QStringLiteral("Taşınır Kodu"), [](const L& l) { return l.code; }, kLeft},
        {QStringLiteral("Sicil Numarası"), [](const L& l) { return l.sicil; }, kRight},
        {QStringLiteral("Taşınır Adı"), [](const L& l) { return l.name; }, kLeft},
        {QStringLiteral("Ölçü"), [](const L& l) { return l.measure; }, kLeft},
        {QStringLiteral("Miktarı"), [](const L& l) { return TurkishFormat::general(l.quantity); }, kRight},
        {QStringLiteral("Birim Fiyatı"), [](const L& l) { return TurkishFormat::money(l.price); }, kRight},
        {QStringLiteral("Enflasyon Tutarı"), [](const L& l) { return TurkishFormat::money(l.increase); }, kRight},
    };
}

} // namespace

InflationAdjustmentWindow::InflationAdjustmentWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::Always, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMENFDUZ"));
    setWindowTitle(QStringLiteral("DAYANIKLI TAŞINIR ENFLASYON DÜZELTME FİŞİ"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_unit = makeUnitSelector(m_logic.selectors(), [this] { refresh(); });
    form->addRow(QStringLiteral("Harcama Birimin Adı"), m_unit);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("year"));
    connect(m_year, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // The clear, addItems and setCurrentText calls in showYears all fire this signal, and
        // clear gives an empty text; without this guard each of them would start a query.
        if (m_loading || text.isEmpty())
            return;
        m_logic.chooseYear(text.toInt());
        refresh();
    });
    form->addRow(QStringLiteral("İlgili Yıl"), m_year);
    layout->addLayout(form);

    auto* box = new QGroupBox(QStringLiteral("ENFLSYON DÜZELTME LİSTESİ"), this);
    auto* boxLayout = new QVBoxLayout(box);
    m_grid = new InflationAdjustmentGrid(box);
    m_grid->setObjectName(QStringLiteral("lines"));
    m_model = new LineModel(columns(), m_grid);
    m_model->setSource(&m_logic.lines());
    m_grid->setModel(m_model);
    // The grid hands over the raw typed text and learns from the return value whether the logic
    // accepted it; dataChanged is emitted either way, so the row is repainted from the logic's
    // line.
    m_grid->cellTyped = [this](int row, const QString& text) {
        const bool stored = m_logic.setIncrease(row, text);
        emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, kIncreaseColumn));
        return stored;
    };
    // One width per column, in the order of columns(); the sample strings match the Turkish date
    // and money formats used to show the cells.
    setColumnWidths(m_grid, {ColumnWidth::fits("00.00.0000"), ColumnWidth::fits("999.99.99.99.99.99"),
                             ColumnWidth::fits("9999999"), ColumnWidth::chars(24), ColumnWidth::chars(6),
                             ColumnWidth::fits("9.999,99"), ColumnWidth::fits("9.999.999,99"),
                             ColumnWidth::fits("9.999.999,99")});
    m_calculate = new QAction(QStringLiteral("Enflasyon Hesapla"), m_grid);
    connect(m_calculate, &QAction::triggered, this, [this] { calculate(); });
    m_grid->addAction(m_calculate);
    // With this policy the calculation is reached only through the grid's right-click menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    boxLayout->addWidget(m_grid);
    layout->addWidget(box, 1);

    auto* buttons = new QHBoxLayout;
    m_index =
        addButton(buttons, QStringLiteral("F2-Endeks Ekle"), QKeySequence(Qt::Key_F2), [this] { addIndexMonths(); });
    buttons->addStretch();
    m_save = addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    m_cancel = addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    layout->addLayout(buttons);
    resize(900, 560);
}

InflationAdjustmentWindow::~InflationAdjustmentWindow() = default;

// prepare loads the selectors, the years and the list; the year box is filled afterwards, so it
// shows the year the logic chose.
void InflationAdjustmentWindow::fill()
{
    showError(m_logic.prepare());
    showSelectors(m_logic.selectors());
    showYears();
    m_model->reload();
}

void InflationAdjustmentWindow::showYears()
{
    m_loading = true;
    m_year->clear();
    m_year->addItems(m_logic.years());
    m_year->setCurrentText(QString::number(m_logic.year()));
    m_loading = false;
}

void InflationAdjustmentWindow::refresh()
{
    m_grid->commitEditing();
    showError(m_logic.query());
    m_model->reload();
}

void InflationAdjustmentWindow::calculate()
{
    m_grid->commitEditing();
    m_logic.calculate();
    m_model->reload();
}

void InflationAdjustmentWindow::save()
{
    m_grid->commitEditing();
    // On failure the window stays open and the work stays uncommitted; only a successful commit
    // closes it, with 1.
    if (DbError e = m_logic.save()) {
        showError(e);
        return;
    }
    closeWith(1);
}

void InflationAdjustmentWindow::cancel()
{
    // The window closes with 0 even when the rollback reported an error, after that error has been
    // shown.
    showError(m_logic.cancel());
    closeWith(0);
}

PriceIndexDialog& InflationAdjustmentWindow::priceIndexDialog()
{
    // Created on first use and kept; each run() reloads its months, so reuse shows the current
    // table.
    if (!m_indexDialog)
        m_indexDialog = std::make_unique<PriceIndexDialog>(session(), this);
    return *m_indexDialog;
}

void InflationAdjustmentWindow::addIndexMonths()
{
    m_grid->commitEditing();
    priceIndexDialog().run();
}
