/*
 * Lists the spending units and opens the card dialog and the sub-unit windows for the current row,
 * reloading the list after each one. Those dialogs are created on first use and kept for the
 * window's lifetime, then reused on later calls. prepare(bkod) is the single reload path: it reads
 * the units again and puts the cursor on the given code, or on the first row when that code is not
 * listed.
 */
#include "reference/unitlistwindow.h"

#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reference/subunitwindow.h"
#include "reference/unitcarddialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using Row = UnitListLogic::Row;

UnitListWindow::UnitListWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMBIRLST"));
    setWindowTitle(QStringLiteral("BİRİM TANIMLARI"));
    resize(820, 520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("BİRİM LİSTESİ"), this));
    m_model = new RowTableModel<Row>({{QStringLiteral("Kodu"), [](const Row& r) { return r.bkod; }},
                                      {QStringLiteral("Birim Adı"), [](const Row& r) { return r.birim; }},
                                      {QStringLiteral("Harcama Yetkilisi"), [](const Row& r) { return r.hadsoy; }},
                                      {QStringLiteral("M.Kodu"), [](const Row& r) { return r.mkod; }},
                                      {QStringLiteral("Muhasebe Adı"), [](const Row& r) { return r.muhasebe; }}},
                                     this);
    // The model reads the logic's list directly, so m_model->reload must follow every load to pick
    // up the new rows.
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    setColumnWidths(m_grid, {ColumnWidth::fits("999999"), ColumnWidth::chars(30), ColumnWidth::chars(20),
                             ColumnWidth::fits("999999"), ColumnWidth::chars(20)});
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
    addButton(buttons, QStringLiteral("Şube / Detay Tanımları"), {}, [this] { openSubUnits(); });
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        prepare(currentUnit());
    })->setToolTip(RefreshButton::toolTip());
    buttons->addStretch();
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

UnitListWindow::~UnitListWindow() = default;

void UnitListWindow::run()
{
    prepare();
    exec();
}

void UnitListWindow::prepare(const QString& bkod)
{
    if (DbError e = m_logic.load())
        m_session.messages().show(e.text());
    m_model->reload();
    // rowOf returns -1 for an unlisted code, and this clamps it to the first row. An empty list
    // leaves the cursor unset.
    const int row = std::max(0, m_logic.rowOf(bkod));
    if (row < m_logic.rows().size())
        m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->setFocus();
}

QString UnitListWindow::currentUnit() const
{
    const Row* row = m_model->row(m_grid->currentIndex().row());
    return row ? row->bkod : QString();
}

UnitCardDialog& UnitListWindow::card()
{
    // The card is created once, with this window as parent, and reused; prepare resets its
    // contents on each run.
    if (!m_card)
        m_card = std::make_unique<UnitCardDialog>(m_session, this);
    return *m_card;
}

SubUnitWindow& UnitListWindow::subUnits()
{
    if (!m_subUnits)
        m_subUnits = std::make_unique<SubUnitWindow>(m_session, SubUnitWindow::Scope::AllUnits, this);
    return *m_subUnits;
}

SubUnitWindow& UnitListWindow::ownSubUnits()
{
    if (!m_ownSubUnits)
        m_ownSubUnits = std::make_unique<SubUnitWindow>(m_session, SubUnitWindow::Scope::OwnUnit, this);
    return *m_ownSubUnits;
}

void UnitListWindow::add()
{
    if (!m_logic.mayAdd())
        return;
    const QString before = currentUnit();
    // After a save, the new unit is selected through the code the card stored. After F6 the cursor
    // returns to the row it was on.
    if (card().run() == 1)
        prepare(card().logic().original);
    else
        prepare(before);
}

void UnitListWindow::change()
{
    const QString bkod = currentUnit();
    // An empty list gives no code and nothing happens. A bound user is refused any unit but their
    // own.
    if (bkod.isEmpty() || !m_logic.mayChange(bkod))
        return;
    card().run(bkod);
    // The list is reloaded even when the card was left without saving.
    prepare(bkod);
}

void UnitListWindow::remove()
{
    const Row* row = m_model->row(m_grid->currentIndex().row());
    if (!row)
        return;
    const int at = m_grid->currentIndex().row();
    if (m_logic.remove(*row)) {
        // The next code is read before the reload, while the model still holds the deleted row.
        // For example, deleting row 3 selects what was row 4. Deleting the last row gives no code,
        // which prepare turns into the first row.
        const QString next = m_model->row(at + 1) ? m_model->row(at + 1)->bkod : QString();
        prepare(next);
    }
}

void UnitListWindow::openSubUnits()
{
    const QString bkod = currentUnit();
    // A bound user must stand on their own unit to pass mayChange, and the window then opens on
    // unitRestriction. An unbound user gets the all-units window positioned on the current row.
    if (m_logic.boundToUnit()) {
        if (!m_logic.mayChange(bkod))
            return;
        ownSubUnits().run(m_session.user.unitRestriction);
    } else {
        subUnits().run(bkod);
    }
    prepare(bkod);
}
