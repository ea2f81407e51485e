/*
 * Dialog that lists the warehouses in a grid backed by WarehouseListLogic's rows and opens
 * WarehouseCardDialog for additions and changes. Every action ends in prepare, which reloads the
 * logic's rows, resets the model and places the cursor on a given code. The card dialog is created
 * on first use and kept for later calls.
 */
#include "reference/warehouselistwindow.h"

#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reference/warehousecarddialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using Row = WarehouseListLogic::Row;

WarehouseListWindow::WarehouseListWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMAMBLST"));
    setWindowTitle(QStringLiteral("AMBAR TANIMLARI"));
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("AMBAR LİSTESİ"), this));
    m_model =
        new RowTableModel<Row>({{QStringLiteral("Kodu"), [](const Row& r) { return r.akod; }},
                                {QStringLiteral("Ambar Adı"), [](const Row& r) { return r.ambar; }},
                                {QStringLiteral("Kayıt Kontrol Yetkilisi"), [](const Row& r) { return r.aadsoy; }},
                                {QStringLiteral("Görevi"), [](const Row& r) { return r.agor; }}},
                               this);
    // The model points at the logic's list rather than a copy, so every load must be followed by
    // m_model->reload().
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    setColumnWidths(m_grid,
                    {ColumnWidth::fits("99"), ColumnWidth::chars(30), ColumnWidth::chars(20), ColumnWidth::chars(16)});
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { change(); });
    auto* changeAction = new QAction(QStringLiteral("Değiştir"), m_grid);
    connect(changeAction, &QAction::triggered, this, [this] { change(); });
    m_grid->addAction(changeAction);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* buttons = new QHBoxLayout;
    addButton(buttons, QStringLiteral("F2-Ekle"), QKeySequence(Qt::Key_F2), [this] { add(); });
    addButton(buttons, QStringLiteral("F4-Değiştir"), QKeySequence(Qt::Key_F4), [this] { change(); });
    addButton(buttons, QStringLiteral("F10-Sil"), QKeySequence(Qt::Key_F10), [this] { remove(); });
    // Refresh reloads the list while keeping the cursor on the current warehouse.
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        prepare(currentWarehouse());
    })->setToolTip(RefreshButton::toolTip());
    buttons->addStretch();
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

WarehouseListWindow::~WarehouseListWindow() = default;

void WarehouseListWindow::run()
{
    prepare();
    exec();
}

void WarehouseListWindow::prepare(const QString& akod)
{
    if (DbError e = m_logic.load())
        m_session.messages().show(e.text());
    m_model->reload();
    // An unknown or empty code gives -1, which becomes the first row. An empty list has size 0, so
    // no row is selected.
    const int row = std::max(0, m_logic.rowOf(akod));
    if (row < m_logic.rows().size())
        m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->setFocus();
}

QString WarehouseListWindow::currentWarehouse() const
{
    // An invalid index gives row -1; the code relies on m_model->row returning null for it, so
    // currentWarehouse is then empty.
    const Row* row = m_model->row(m_grid->currentIndex().row());
    return row ? row->akod : QString();
}

WarehouseCardDialog& WarehouseListWindow::card()
{
    if (!m_card)
        m_card = std::make_unique<WarehouseCardDialog>(m_session, this);
    return *m_card;
}

void WarehouseListWindow::add()
{
    const QString before = currentWarehouse();
    // card().run() is called before the ternary's condition is tested, so before is read first. A
    // saved card moves the cursor to the new code held in logic().original; a cancelled one
    // returns to the previous row.
    prepare(card().run() == 1 ? card().logic().original : before);
}

void WarehouseListWindow::change()
{
    const QString akod = currentWarehouse();
    // With no current row there is nothing to open, so F4 and a double-click on an empty grid do
    // nothing.
    if (akod.isEmpty())
        return;
    card().run(akod);
    // The list is reloaded whatever the card returned, and the cursor stays on the same code.
    prepare(akod);
}

void WarehouseListWindow::remove()
{
    // The row index is kept because the rows still hold the old list until prepare reloads them.
    const int at = m_grid->currentIndex().row();
    const Row* row = m_model->row(at);
    if (row && m_logic.remove(*row))
        prepare(m_model->row(at + 1) ? m_model->row(at + 1)->akod : QString());
}
