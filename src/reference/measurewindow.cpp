/*
 * Shows MeasureLogic's list in a one-column grid with an extra empty row for typing a new measure.
 * Each cell keeps the name it was filled with under kStoredRole, so edited tells an add (empty
 * stored name) from a rename; after either, fill rebuilds the grid from the reloaded list.
 * m_filling keeps the grid's own itemChanged signals during fill from being taken as edits.
 */
#include "reference/measurewindow.h"

#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The stored name of a row; the empty last row has none.
constexpr int kStoredRole = Qt::UserRole + 1;
} // namespace

MeasureWindow::MeasureWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMOLCUTAN"));
    setWindowTitle(QStringLiteral("ÖLÇÜ"));
    resize(260, 420);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("ÖLÇÜ TANIMLARI"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_grid = new QTableWidget(0, 1, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Ölçü")});
    // The column fits a six-letter measure, the same as MeasureLogic::maxLength.
    setColumnWidths(m_grid, {ColumnWidth::fits("DÜZİNE")});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_delete = new QAction(QStringLiteral("Kayıt Sil"), m_grid);
    connect(m_delete, &QAction::triggered, this, &MeasureWindow::removeCurrent);
    m_grid->addAction(m_delete);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    m_save = addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    // F5 saves here: the list is read again with F9.
    addButton(buttons, RefreshButton::caption(true), RefreshButton::key(true), [this] {
        if (DbError e = m_logic.open())
            m_session.messages().show(e.text());
        fill();
    })->setToolTip(RefreshButton::toolTip());
    layout->addLayout(buttons);
    connect(m_grid, &QTableWidget::itemChanged, this, &MeasureWindow::edited);
}

void MeasureWindow::prepare()
{
    if (DbError e = m_logic.open())
        m_session.messages().show(e.text());
    // Rights are read on each prepare; the button, the delete action and the edit triggers all
    // follow them.
    m_save->setEnabled(m_logic.canSave());
    m_delete->setEnabled(m_logic.canDelete());
    // Without the right to save, nothing can be typed that would only be thrown away.
    m_grid->setEditTriggers(m_logic.canSave() ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    fill();
    m_grid->setFocus();
}

void MeasureWindow::run()
{
    prepare();
    exec();
}

void MeasureWindow::fill()
{
    // The current row is kept across the rebuild and clamped, e.g. row 5 when three measures
    // remain (four rows) becomes row 3, and no current row (-1) becomes 0.
    const int current = m_grid->currentRow();
    m_filling = true;
    const QStringList& measures = m_logic.measures();
    // One row more than the measures: the last row is empty with an empty stored name, which
    // edited treats as an add.
    m_grid->setRowCount(int(measures.size()) + 1);
    for (int i = 0; i <= measures.size(); ++i) {
        auto* item = new QTableWidgetItem(i < measures.size() ? measures.at(i) : QString());
        item->setData(kStoredRole, i < measures.size() ? measures.at(i) : QString());
        m_grid->setItem(i, 0, item);
    }
    m_filling = false;
    m_grid->setCurrentCell(qBound(0, current, m_grid->rowCount() - 1), 0);
}

void MeasureWindow::edited(QTableWidgetItem* item)
{
    if (m_filling)
        return;
    const QString stored = item->data(kStoredRole).toString();
    const QString typed = item->text().trimmed();
    if (stored.isEmpty())
        m_logic.add(typed);
    else
        m_logic.rename(stored, typed);
    // The grid shows what is stored: a refused edit goes back to the old name.
    fill();
    // The cursor moves to the typed name when it is now in the list; otherwise the row fill kept
    // stays current.
    const int row = int(m_logic.measures().indexOf(typed));
    if (row >= 0)
        m_grid->setCurrentCell(row, 0);
}

void MeasureWindow::removeCurrent()
{
    QTableWidgetItem* item = m_grid->currentItem();
    // Checked here as well because removeCurrent is public and can be called without the action.
    if (!item || !m_delete->isEnabled())
        return;
    // Deletion goes by the stored name, not the cell text; the empty row gives an empty name,
    // which remove refuses.
    if (m_logic.remove(item->data(kStoredRole).toString()))
        fill();
}

void MeasureWindow::save()
{
    // Leaving the cell posts an open edit before the commit.
    m_grid->setCurrentIndex(QModelIndex());
    if (m_logic.save())
        closeWith(1);
}

void MeasureWindow::cancel()
{
    m_logic.cancel();
    closeWith(0);
}
