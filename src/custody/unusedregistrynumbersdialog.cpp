/*
 * Shows the unused registry numbers from UnusedRegistryNumbers::read in a grid of four numbers per
 * row, with their count below, and lets the user pick one. prepare rebuilds m_rows from the list
 * and reloads the model, and it also clears m_chosen. pick runs prepare, then the modal loop, and
 * returns m_chosen. A double-click sets m_chosen through choose before closing with 1, while
 * Escape sets it to 0 and closes with 0. The refresh button reruns prepare, so a refresh also
 * drops any earlier choice.
 */
#include "custody/unusedregistrynumbersdialog.h"

#include "custody/unusedregistrynumbers.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

UnusedRegistryNumbersDialog::UnusedRegistryNumbersDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("TFRMBOSSCN"));
    setWindowTitle(QStringLiteral("KULLANILMAYAN SİCİL NO"));
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("KULLANILMAYAN SİCİL NO LİSTESİ"), this));

    QList<RowTableModel<Row>::Column> columnList;
    for (int c = 0; c < columns; ++c)
        columnList.append({QString(), [c](const Row& r) { return r.value(c) > 0 ? QVariant(r.value(c)) : QVariant(); },
                           Qt::AlignRight | Qt::AlignVCenter});
    m_model = new RowTableModel<Row>(columnList, this);
    m_model->setSource(&m_rows);
    m_grid = makeListGrid(m_model, this);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setToolTip(QStringLiteral("Seçmek İçin Çift Tıklayınız"));
    setColumnWidths(m_grid, QList<ColumnWidth>(columns, ColumnWidth::fits("9999999")));
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Kullanılmayan Sicil No Sayısı :"), this));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    bottom->addWidget(m_count);
    bottom->addStretch();
    addButton(bottom, RefreshButton::caption(), RefreshButton::key(), [this] {
        prepare();
    })->setToolTip(RefreshButton::toolTip());
    addButton(bottom, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] {
        m_chosen = 0;
        closeWith(0);
    });
    layout->addLayout(bottom);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (choose(index))
            closeWith(1);
    });
}

void UnusedRegistryNumbersDialog::prepare()
{
    // Reset first, so a refresh or a second pick never hands back the previous choice.
    m_chosen = 0;
    QList<int> unused;
    // A read error is shown, but the grid is still rebuilt from unused, so it does not keep the
    // rows of an earlier read.
    if (DbError e = UnusedRegistryNumbers::read(m_session.dm().mainConnection(), &unused))
        m_session.messages().show(e.text());
    m_rows.clear();
    // mid stops at the list's end, so only the last row can be short: 9 numbers give rows of 4, 4
    // and 1.
    for (int i = 0; i < unused.size(); i += columns)
        m_rows.append(unused.mid(i, columns));
    m_model->reload();
    m_count->setText(QString::number(unused.size()));
}

int UnusedRegistryNumbersDialog::pick()
{
    prepare();
    exec();
    return m_chosen;
}

bool UnusedRegistryNumbersDialog::choose(const QModelIndex& index)
{
    // An invalid index, a missing row or a blank cell is refused, so double-clicking an empty cell
    // leaves the dialog open.
    const Row* row = index.isValid() ? m_model->row(index.row()) : nullptr;
    if (!row || row->value(index.column()) <= 0)
        return false;
    m_chosen = row->value(index.column());
    return true;
}

QString UnusedRegistryNumbersDialog::countText() const
{
    return m_count->text();
}
