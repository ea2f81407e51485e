/*
 * Shows one spending unit's sub-units in an editable one-column grid read straight from
 * SubUnitLogic. In the all-units scope, a unit list beside the grid switches which unit is shown.
 * Text typed into a cell reaches SubUnitLogic::post through the column's type callback. The row
 * count is the loaded rows plus one adding row once a unit is loaded. prepare must run before
 * exec: it loads the units, picks the starting unit and shows it. Switching units and saving first
 * push any open editor through finishEditing, so typed text is not lost.
 */
#include "reference/subunitwindow.h"

#include "data/session.h"
#include "platform/ui/linegridmodel.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

SubUnitWindow::SubUnitWindow(Session& session, Scope scope, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_scope(scope), m_logic(session)
{
    // The scope also picks the form name and the width, because the unit list needs the wider
    // window.
    const bool all = scope == Scope::AllUnits;
    setObjectName(all ? QStringLiteral("TFRMBIRDET") : QStringLiteral("TFRMBIRDET1"));
    setWindowTitle(QStringLiteral("BİRİM DETAY TANIMLARI"));
    resize(all ? 860 : 480, 520);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    layout->addLayout(lists, 1);
    if (all) {
        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("BİRİM LİSTESİ"), this));
        m_unitModel =
            new RowTableModel<CodeName>({{QStringLiteral("Kodu"), [](const CodeName& r) { return r.code; }},
                                         {QStringLiteral("Birim Adı"), [](const CodeName& r) { return r.name; }}},
                                        this);
        m_unitModel->setSource(&m_logic.units());
        m_unitGrid = makeListGrid(m_unitModel, this);
        setColumnWidths(m_unitGrid, {ColumnWidth::fits("999999"), ColumnWidth::chars(30)});
        left->addWidget(m_unitGrid, 1);
        lists->addLayout(left, 1);
        connect(m_unitGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    // prepare sets m_filling while it reloads and positions the unit list. Those
                    // selection changes therefore neither post the editor nor load a unit twice.
                    if (m_filling)
                        return;
                    const CodeName* unit = m_unitModel->row(current.row());
                    // The open editor is posted before load replaces the rows, so its text goes to
                    // the unit it was typed for.
                    finishEditing();
                    showUnit(unit ? unit->code : QString());
                });
    }
    auto* right = new QVBoxLayout;
    right->addWidget(
        new QLabel(all ? QStringLiteral("DETAY  LİSTESİ") : QStringLiteral("BİRİM AYRINTI  LİSTESİ"), this));
    // The unit's sub-units, then (once a unit is shown) the empty row that adds one. A posted name
    // shows as stored: trimmed, or as it was when the post was refused.
    LineColumn name;
    name.header = QStringLiteral("Şube / Ayrıntı Adı");
    // Rows past the loaded list, which means the adding row, show an empty name.
    name.show = [this](int row) {
        return QVariant(row < m_logic.rows().size() ? m_logic.rows().at(row).name : QString());
    };
    name.editable = [](int) { return true; };
    name.type = [this](int row, const QVariant& typed) {
        // A blank name or a database error makes post return false, and the cell reports Refused.
        return m_logic.post(row, typed.toString()) ? LineColumn::Typed::Taken : LineColumn::Typed::Refused;
    };
    // For example, three sub-units under a shown unit give four rows. With no unit loaded there is
    // no adding row, so nothing can be added.
    m_model = new LineGridModel([this] { return int(m_logic.rows().size()) + (m_logic.unit().isEmpty() ? 0 : 1); },
                                {name}, this);
    m_model->setGrowsAtEnd(true);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    setColumnWidths(m_grid, {ColumnWidth::chars(40)});
    right->addWidget(m_grid, 1);
    lists->addLayout(right, 1);
    auto* remove = new QAction(QStringLiteral("Sil"), m_grid);
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The shortcut fires only while focus is in the grid or one of its children, such as an open
    // cell editor.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QAction::triggered, this, &SubUnitWindow::removeCurrent);
    m_grid->addAction(remove);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    // F5 saves here: the list is read again with F9.
    addButton(buttons, RefreshButton::caption(true), RefreshButton::key(true), [this] {
        // This reloads the shown unit without committing or rolling back. A cell still being typed
        // in is not posted first.
        showUnit(m_logic.unit());
    })->setToolTip(RefreshButton::toolTip());
    layout->addLayout(buttons);
}

void SubUnitWindow::run(const QString& bkod)
{
    prepare(bkod);
    exec();
}

void SubUnitWindow::prepare(const QString& bkod)
{
    if (DbError e = m_logic.loadUnits())
        m_session.messages().show(e.text());
    // A bound user's window always shows their own unit, whatever code the caller passed.
    QString unit = m_scope == Scope::OwnUnit ? m_session.user.unitRestriction : bkod;
    if (m_unitModel) {
        m_filling = true;
        m_unitModel->reload();
        // The search starts at the first unit and keeps the last unit whose code matches bkod. An
        // unlisted code therefore falls back to row 0.
        int row = 0;
        for (int i = 0; i < m_logic.units().size(); ++i)
            if (m_logic.units().at(i).code == bkod)
                row = i;
        // This fails only on an empty unit list. Otherwise the selected row's unit is shown; for
        // example, an unlisted bkod shows the first unit's sub-units, not bkod's.
        if (row < m_logic.units().size()) {
            m_unitGrid->setCurrentIndex(m_unitModel->index(row, 0));
            unit = m_logic.units().at(row).code;
        }
        m_filling = false;
    }
    showUnit(unit);
    m_grid->setFocus();
}

void SubUnitWindow::showUnit(const QString& bkod)
{
    if (DbError e = m_logic.load(bkod))
        m_session.messages().show(e.text());
    fillRows();
    // Every load puts the cursor on the first row, which is the adding row when the unit has no
    // sub-units.
    m_grid->setCurrentIndex(m_model->index(0, 0));
}

void SubUnitWindow::fillRows()
{
    m_model->refresh();
}

void SubUnitWindow::removeCurrent()
{
    const int row = m_grid->currentIndex().row();
    // The adding row and an empty grid have nothing to delete.
    if (row < 0 || row >= m_logic.rows().size())
        return;
    if (m_logic.remove(row)) {
        fillRows();
        // The cursor keeps its position, clamped to the last row. For example, deleting row 2 of 3
        // leaves two sub-units plus the adding row, so row 2 is then the adding row.
        m_grid->setCurrentIndex(m_model->index(std::min(row, int(m_model->rowCount()) - 1), 0));
    }
}

void SubUnitWindow::finishEditing()
{
    // A cell still being typed in is posted before the window commits or changes unit.
    QWidget* editor = QApplication::focusWidget();
    // Only an editor inside this grid's viewport counts. commitData is invoked directly, so the
    // typed value reaches the type callback, and post, before the caller goes on.
    if (editor && m_grid->viewport()->isAncestorOf(editor))
        QMetaObject::invokeMethod(m_grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
}

void SubUnitWindow::save()
{
    finishEditing();
    // On a failed commit the window stays open, so the user can press F5 again or F6.
    if (DbError e = m_logic.commit()) {
        m_session.messages().show(e.text());
        return;
    }
    closeWith(1);
}

void SubUnitWindow::cancel()
{
    // A rollback error is shown, but the window still closes with result 0.
    if (DbError e = m_logic.rollback())
        m_session.messages().show(e.text());
    closeWith(0);
}
