/*
 * Hosts the custody list's filters, grid and buttons over CustodyListLogic. Every filter change
 * calls requery(), which copies the widgets into the logic's filter, refreshes and reselects a
 * document by kayno. m_syncing suppresses requery() while showChoices() rebuilds the combo boxes.
 * Adding, changing and releasing documents go through the opener callbacks, which may be unset,
 * and the list requeries afterwards. fill() loads the choices before the first query.
 */
#include "custody/custodylistwindow.h"

#include "custody/custodylistprintout.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reports/reportselectors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

CustodyListWindow::CustodyListWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::Always, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMZIMLST"));
    setWindowTitle(QStringLiteral("ZİMMET İŞLEMLERİ"));
    build();
}

void CustodyListWindow::build()
{
    resize(1180, 660);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* middle = new QFormLayout;
    auto* right = new QFormLayout;
    filters->addLayout(left, 1);
    filters->addLayout(middle, 1);
    filters->addLayout(right, 1);
    layout->addLayout(filters);
    // The caption doubles as the object name, which filterField() finds.
    const auto combo = [this](QFormLayout* form, const QString& caption, const QStringList& items) {
        auto* box = new QComboBox(this);
        box->setObjectName(caption);
        box->addItems(items);
        form->addRow(caption, box);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_syncing)
                requery();
        });
        return box;
    };
    m_process = combo(left, QStringLiteral("İşlem"), CustodyListLogic::processes());
    m_kind = combo(left, QStringLiteral("Zimmet Türü"), CustodyListLogic::kinds());
    m_unit = combo(left, QStringLiteral("Harcama Birimi"), {CustodyListLogic::all()});
    m_month = combo(middle, QStringLiteral("İlgili Ay"), ReportSelectors::monthChoices());
    // The month's index is used as the month number in fromFilters(), so index 0 is relabelled
    // "Tümü".
    m_month->setItemText(0, CustodyListLogic::all());
    m_year = combo(middle, QStringLiteral("Zimmet Yılı"), {CustodyListLogic::all()});
    m_subUnit = combo(middle, QStringLiteral("Verildiği Birim"), {CustodyListLogic::all()});
    const auto text = [this](QFormLayout* form, const QString& caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(caption);
        form->addRow(caption, edit);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_syncing)
                requery();
        });
        return edit;
    };
    m_receiver = text(right, QStringLiteral("Kime Verildi"));
    m_plate = text(right, QStringLiteral("Plaka"));
    m_order = combo(right, QStringLiteral("Sıralama"), CustodyListLogic::orders());
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Fiş No"));
    setOwnEnterAction(m_number);
    // Enter in the number field jumps to that document.
    connect(m_number, &QLineEdit::returnPressed, this, &CustodyListWindow::goToNumber);
    right->addRow(QStringLiteral("Fiş No"), m_number);

    m_title = new QLabel(m_logic.title(), this);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);

    using Row = CustodyListRow;
    m_model = new RowTableModel<Row>(
        {{QStringLiteral("Fiş No"), [](const Row& r) { return r.fisno; }, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Tarih"), [](const Row& r) { return TurkishFormat::date(r.shownDate()); }},
         {QStringLiteral("Türü"), [](const Row& r) { return r.kindText(); }},
         {QStringLiteral("Harcama Birimi"), [](const Row& r) { return r.birim; }},
         {QStringLiteral("Verildiği Birim"), [](const Row& r) { return r.birdet; }},
         {QStringLiteral("Açıklama"), [](const Row& r) { return r.description(); }},
         {QStringLiteral("Verildiği Kişi"), [](const Row& r) { return r.vadsoy; }},
         {QStringLiteral("Detay"), [](const Row& r) { return r.detailText(); }}},
        this);
    // The model reads the logic's row list in place, so it needs reload() after each refresh.
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    setColumnWidths(m_grid, {ColumnWidth::fits("000000"), ColumnWidth::fits("00.00.0000"),
                             ColumnWidth::fits("Taşıt, İş Makşnası"), ColumnWidth::chars(20), ColumnWidth::chars(16),
                             ColumnWidth::chars(28), ColumnWidth::chars(18), ColumnWidth::fits("Detayı Yok")});
    connect(m_grid, &QTableView::doubleClicked, this, [this] { change(); });
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* addMenu = new QMenu(this);
    addMenu->addAction(QStringLiteral("Demirbaş, Makina Zimmetleri"), this,
                       [this] { addDocument(QStringLiteral("D")); });
    addMenu->addAction(QStringLiteral("Taşıt, İş Makinası Zimmetleri"), this,
                       [this] { addDocument(QStringLiteral("T")); });
    QPushButton* add = addButton(buttons, QStringLiteral("F2-Fiş Ekle"), QKeySequence(Qt::Key_F2));
    connect(add, &QPushButton::clicked, this,
            [add, addMenu] { addMenu->popup(add->mapToGlobal(QPoint(0, add->height()))); });
    addButton(buttons, QStringLiteral("F4-Değiştir"), QKeySequence(Qt::Key_F4), [this] { change(); });
    m_releaseButton = addButton(buttons, QStringLiteral("Zimmetten Düşüm İşlemi"), {}, [this] { release(); });
    addButton(buttons, QStringLiteral("F10-Sil"), QKeySequence(Qt::Key_F10), [this] { remove(); });
    addButton(buttons, QStringLiteral("Sicil Listesi"), {}, [this] {
        if (m_registryListOpener)
            m_registryListOpener();
    });
    auto* printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("Toplu Yazdır"), this, [this] { printList(true); });
    printMenu->addAction(QStringLiteral("Detaylı Yazdır"), this, [this] { printList(false); });
    QPushButton* print = addButton(buttons, QStringLiteral("F7-Yazdır"), QKeySequence(Qt::Key_F7));
    connect(print, &QPushButton::clicked, this,
            [print, printMenu] { printMenu->popup(print->mapToGlobal(QPoint(0, print->height()))); });
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        const int row = currentRow();
        // The current document is kept selected across the refresh by its kayno; 0 when there is
        // no valid row.
        requery(row >= 0 && row < m_logic.rows().size() ? m_logic.rows().at(row).kayno : 0);
    })->setToolTip(RefreshButton::toolTip());
    buttons->addStretch();
    addExitButton(buttons);
    layout->addLayout(buttons);
}

QWidget* CustodyListWindow::filterField(const QString& caption) const
{
    return findChild<QWidget*>(caption);
}

QString CustodyListWindow::title() const
{
    return m_title->text();
}

void CustodyListWindow::fill()
{
    // Opening commits any pending work.
    if (session().dm().inTransaction()) {
        if (DbError e = session().dm().commit())
            showError(e);
    }
    // A load error is shown, but the choices and the query still run.
    showError(m_logic.load());
    showChoices();
    requery();
}

void CustodyListWindow::showChoices()
{
    // Clearing and refilling the combo boxes fires currentIndexChanged, which must not requery
    // halfway.
    m_syncing = true;
    m_unit->clear();
    m_unit->addItem(CustodyListLogic::all(), QString());
    for (const CodeName& u : m_logic.units())
        m_unit->addItem(u.name, u.code);
    // findData() returns -1 for a value not listed, which falls back to "Tümü" at index 0.
    m_unit->setCurrentIndex(std::max(0, m_unit->findData(m_logic.filter().unitCode)));
    m_unit->setEnabled(!m_logic.unitLocked());
    m_year->clear();
    m_year->addItem(CustodyListLogic::all(), 0);
    for (int y : m_logic.years())
        m_year->addItem(QString::number(y), y);
    m_year->setCurrentIndex(std::max(0, m_year->findData(m_logic.filter().year)));
    m_subUnit->clear();
    m_subUnit->addItem(CustodyListLogic::all(), 0);
    for (const CodeName& s : m_logic.subUnits())
        m_subUnit->addItem(s.name, s.code.toInt());
    m_subUnit->setCurrentIndex(std::max(0, m_subUnit->findData(m_logic.filter().subUnit)));
    m_subUnit->setEnabled(!m_logic.filter().unitCode.isEmpty());
    m_syncing = false;
}

void CustodyListWindow::fromFilters()
{
    CustodyListFilter& f = m_logic.filter();
    // Indexes become enum values directly, so processes() and orders() must list them in enum
    // order.
    f.process = CustodyListFilter::Process(std::max(0, m_process->currentIndex()));
    f.kind = std::max(0, m_kind->currentIndex());
    f.month = std::max(0, m_month->currentIndex());
    f.year = m_year->currentData().toInt();
    f.receiver = m_receiver->text();
    f.plate = m_plate->text();
    f.order = CustodyListFilter::Order(std::max(0, m_order->currentIndex()));
    const QString unit = m_unit->currentData().toString();
    // A new unit reloads its sub-units and rebuilds the combos. The sub-unit combo then sits on
    // "Tümü", so the next line reads 0.
    if (unit != f.unitCode) {
        showError(m_logic.chooseUnit(unit));
        showChoices();
    }
    f.subUnit = m_subUnit->currentData().toInt();
}

void CustodyListWindow::requery(int kayno)
{
    fromFilters();
    const bool releases = m_logic.filter().process == CustodyListFilter::Process::Release;
    m_title->setText(m_logic.title());
    // Releasing applies only to assignments, so the button is hidden on the release list.
    m_releaseButton->setVisible(!releases);
    showError(m_logic.refresh());
    m_model->reload();
    // A kayno not found selects the first row instead.
    const int row = kayno > 0 ? m_logic.rowOfKayno(kayno) : -1;
    if (!m_logic.rows().isEmpty())
        m_grid->setCurrentIndex(m_model->index(std::max(0, row), 0));
}

int CustodyListWindow::currentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void CustodyListWindow::addDocument(const QString& tur)
{
    if (!m_documentOpener)
        return;
    // The returned kayno selects the new document after the refresh.
    const int kayno = m_documentOpener(tur, 0, 0);
    requery(kayno);
}

void CustodyListWindow::change()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const CustodyListRow r = m_logic.rows().at(row);
    // Released documents ("A") open through the release opener, all others through the document
    // opener.
    if (r.dur == QLatin1String("A")) {
        if (m_releaseOpener)
            m_releaseOpener(r.tur, r.kayno);
    } else if (m_documentOpener) {
        m_documentOpener(r.tur, 1, r.kayno);
    }
    requery(r.kayno);
}

void CustodyListWindow::release()
{
    const int row = currentRow();
    if (row < 0 || !m_releaseOpener)
        return;
    const CustodyListRow r = m_logic.rows().at(row);
    // Only documents still in custody ("Z") can be released.
    if (r.dur != QLatin1String("Z"))
        return;
    m_releaseOpener(r.tur, r.kayno);
    requery(r.kayno);
}

void CustodyListWindow::remove()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (session().messages().ask(CustodyListLogic::deleteQuestion) != Messages::Answer::Yes)
        return;
    showError(m_logic.remove(row));
    // remove() already refreshed the logic's rows; the model only needs to reload.
    m_model->reload();
}

void CustodyListWindow::printList(bool byReceiver)
{
    MemoryRowSource rows;
    if (DbError e = m_logic.printRows(byReceiver, &rows)) {
        showError(e);
        return;
    }
    withReportOutput([&](ReportOutput& output) {
        const PageModel model = ReportRenderer(CustodyListPrintout::definition(byReceiver)).render(rows);
        session().reportShown = true;
        output.preview(model);
    });
}

void CustodyListWindow::goToNumber()
{
    // Text that is not a number gives 0.
    const int row = m_logic.rowOfNumber(m_number->text().trimmed().toInt());
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, 0));
}
