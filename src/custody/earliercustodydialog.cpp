/*
 * Shows a read-only list of earlier custody rows under a code and name, and returns the record
 * number of the row double-clicked. fill puts the rows into m_rows, which the model reads, and
 * resets the choice. choose runs the window modally and returns m_chosen, which stays 0 on "İptal"
 * or any other close.
 */
#include "custody/earliercustodydialog.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using Earlier = CustodyDocumentLogic::Earlier;

EarlierCustodyDialog::EarlierCustodyDialog(QWidget* parent) : ButtonCloseDialog(parent)
{
    setObjectName(QStringLiteral("TFRMZIMSEC"));
    setWindowTitle(QStringLiteral("ZİMMET LİSTESİ"));
    resize(900, 420);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setReadOnly(true);
    m_name = new QLineEdit(this);
    m_name->setReadOnly(true);
    form->addRow(QStringLiteral("Hesap Kodu"), m_code);
    form->addRow(QStringLiteral("Hesap Adı"), m_name);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Seçmek İçin İlgili Hesap Üzerinde Çift Tıklayınız."), this));
    m_model = new RowTableModel<Earlier>(
        {{QStringLiteral("Önceki Yetkili"), [](const Earlier& r) { return r.vadsoy; }},
         {QStringLiteral("Düşüm Tar."), [](const Earlier& r) { return TurkishFormat::date(r.zdtar); }},
         {QStringLiteral("Marka"), [](const Earlier& r) { return r.marka; }},
         {QStringLiteral("Model"), [](const Earlier& r) { return r.model; }},
         {QStringLiteral("Şase No"), [](const Earlier& r) { return r.sase; }},
         {QStringLiteral("Motor No"), [](const Earlier& r) { return r.motor; }},
         {QStringLiteral("Plaka No"), [](const Earlier& r) { return r.plaka; }}},
        this);
    // The model reads m_rows through this pointer, so fill must call reload after replacing the
    // list.
    m_model->setSource(&m_rows);
    m_grid = makeListGrid(m_model, this);
    // Widths are given in the order of the model's seven columns.
    setColumnWidths(m_grid, {ColumnWidth::chars(20), ColumnWidth::fits("00.00.0000"), ColumnWidth::chars(12),
                             ColumnWidth::chars(8), ColumnWidth::chars(12), ColumnWidth::chars(12),
                             ColumnWidth::fits("00 AAA 0000")});
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Escape clears the choice before closing, so choose returns 0.
    addButton(buttons, QStringLiteral("İptal"), QKeySequence(Qt::Key_Escape), [this] {
        m_chosen = 0;
        closeWith(0);
    });
    layout->addLayout(buttons);
}

void EarlierCustodyDialog::fill(const QString& code, const QString& name, const QList<Earlier>& rows)
{
    m_code->setText(code);
    m_name->setText(name);
    m_rows = rows;
    m_model->reload();
    // Reset on each fill, so a choice from an earlier showing is not returned.
    m_chosen = 0;
}

int EarlierCustodyDialog::choose(const QString& code, const QString& name, const QList<Earlier>& rows)
{
    fill(code, name, rows);
    exec();
    return m_chosen;
}

void EarlierCustodyDialog::chooseRow(int row)
{
    // An out-of-range row is ignored, e.g. -1 from a double-click off the rows.
    if (row < 0 || row >= m_rows.size())
        return;
    // The row's record number is returned, not its position in the list.
    m_chosen = m_rows.at(row).kayno;
    closeWith(1);
}
