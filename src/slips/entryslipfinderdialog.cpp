/*
 * Lists entry slips from EntrySlipFinderLogic in a grid and hands back the record number of the
 * one the user chooses. pick() calls prepare(), which opens the logic for the given unit code and
 * resets the "Tümü" box, then runs the dialog modally; the caller reads the result from mode() and
 * kayno(). Opening, toggling the box and the refresh button each run the logic's search and then
 * showRows(), which rebuilds the model from the logic's rows, so grid row i matches logic row i.
 * Double-click and Enter, through the event filter, both end in chooseRow().
 */
#include "slips/entryslipfinderdialog.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

EntrySlipFinderDialog::EntrySlipFinderDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMGIRBUL"));
    setWindowTitle(EntrySlipFinderLogic::caption());
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("TÜKETİM MALZEMESİ LİSTESİ"), this));
    top->addStretch();
    m_all = new QCheckBox(QStringLiteral("Tümü"), this);
    top->addWidget(m_all);
    layout->addLayout(top);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Fiş No"), QStringLiteral("Tarih"), QStringLiteral("Türü"),
                                        QStringLiteral("Çeşidi"), QStringLiteral("Geldiği  Yer"),
                                        QStringLiteral("Fiş Tutarı"), QStringLiteral("Birim Adı")});
    m_grid = makeListGrid(m_model, this);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    // Seven widths for the seven header labels, in the same order; the sample texts size the
    // columns to a five-digit slip number, a full date and the largest amount shown.
    setColumnWidths(m_grid, {ColumnWidth::fits("99999"), ColumnWidth::fits("00.00.0000"),
                             ColumnWidth::fits("Kayıttan Düşüm"), ColumnWidth::chars(18), ColumnWidth::chars(30),
                             ColumnWidth::fits("999.999.999,99"), ColumnWidth::chars(26)});
    // Lets eventFilter() see Return and Enter on the grid before the table view handles them.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Seçmek İçin Çift Tıklayınız"), this));
    m_record = new QLabel(this);
    bottom->addWidget(m_record);
    bottom->addStretch();
    // Reads the box again and searches again; an error is shown, but showRows() still runs with
    // whatever rows the logic kept, since a failed search leaves its previous rows in place.
    addButton(bottom, RefreshButton::caption(), RefreshButton::key(), [this] {
        if (DbError e = m_logic.setAll(m_all->isChecked()))
            m_session.messages().show(e.text());
        showRows();
    })->setToolTip(RefreshButton::toolTip());
    addButton(bottom, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] {
        // Mode 0 before closing, so pick() returns false.
        m_mode = 0;
        closeWith(0);
    });
    layout->addLayout(bottom);
    // m_filling is set while prepare() unchecks the box; without it that programmatic uncheck
    // would run a second search.
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        if (DbError e = m_logic.setAll(on))
            m_session.messages().show(e.text());
        showRows();
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { chooseRow(i.row()); });
    // kaynoOf() gives 0 for a row outside the list, such as -1 when there is no current row, so
    // the label then shows 0.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { m_record->setText(QString::number(m_logic.kaynoOf(i.row()))); });
}

void EntrySlipFinderDialog::prepare(const QString& bkod)
{
    // Cleared so a choice from an earlier use of the dialog is not handed back again.
    m_mode = 0;
    m_kayno = 0;
    // An open error is shown and the dialog still opens with the rows the logic holds.
    if (DbError e = m_logic.open(bkod))
        m_session.messages().show(e.text());
    m_filling = true;
    m_all->setChecked(false);
    // A restricted user cannot widen the list to every unit; setAll() refuses it for them as well.
    m_all->setEnabled(!m_logic.allLocked());
    m_filling = false;
    showRows();
    m_grid->setFocus();
}

bool EntrySlipFinderDialog::pick(const QString& bkod)
{
    prepare(bkod);
    exec();
    // Only chooseRow() sets mode 1; any other way of closing leaves it at 0.
    return m_mode == 1;
}

void EntrySlipFinderDialog::showRows()
{
    // The model is emptied and refilled in the logic's order, which keeps grid rows and logic rows
    // aligned for kaynoOf().
    m_model->removeRows(0, m_model->rowCount());
    for (const EntrySlipFinderLogic::Row& r : m_logic.rows()) {
        auto* amount = new QStandardItem(TurkishFormat::money(r.tutar));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({new QStandardItem(QString::number(r.fisno)),
                            new QStandardItem(TurkishFormat::date(r.tarih)), new QStandardItem(r.tur),
                            new QStandardItem(r.cesit), new QStandardItem(r.firma), amount,
                            new QStandardItem(r.birim)});
    }
    // With an empty list the record label is cleared, since there is no row whose number it could
    // show.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    else
        m_record->clear();
}

void EntrySlipFinderDialog::chooseRow(int row)
{
    // A row without a record, such as -1 when Enter is pressed with no current cell, gives 0 and
    // leaves the dialog open.
    const int kayno = m_logic.kaynoOf(row);
    if (kayno <= 0)
        return;
    m_kayno = kayno;
    m_mode = 1;
    closeWith(1);
}

bool EntrySlipFinderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the grid are examined; Return and Enter are consumed so the table view
    // does not act on them too.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow(m_grid->currentIndex().row());
            return true;
        }
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}
