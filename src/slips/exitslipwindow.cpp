#include "slips/exitslipwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/datefield.h"
#include "platform/ui/linegridmodel.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "reference/subunitadddialog.h"
#include "slips/exitslipgrid.h"
#include "slips/sliplinecolumns.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's columns: those of every issuing slip, then the rate, discount and VAT amount.
using SlipLineColumns::Code;
using SlipLineColumns::Quantity;
enum Column { Rate = SlipLineColumns::IssuedCount, Discount, Vat };

// Header text fields: caption → TISLEM column.
const QList<std::pair<const char*, const char*>> kGeneralTexts = {
    {" İgili TCK Numarası", "VERTCKNO"}, {" Kişi Adı Soyadı", "VERADSOY"}, {" Açıklama", "ACIK"}};
const QList<std::pair<const char*, const char*>> kDetailTexts = {
    {" Teslim Alan Adı Soyadı", "TESADSOY"}, {" Teslim Alan Görevi", "TESGOR"},
    {" Taşınır Kayıt Kont.Yet", "TKADSOY"},  {" Yetkili Görevi", "TKGOR"},
    {" Dayandığı Belge Sayısı", "BELSAY"},   {" Muayene K. Belge Say.", "MKSAY"}};

void fillCombo(QComboBox* box, const QList<ExitSlipLogic::Choice>& choices)
{
    box->clear();
    for (const ExitSlipLogic::Choice& c : choices)
        box->addItem(c.name, c.key);
}

void selectKey(QComboBox* box, const QVariant& key)
{
    box->setCurrentIndex(key.isNull() ? -1 : box->findData(key.toString()));
    if (box->currentIndex() < 0 && !key.isNull())
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).toString() == key.toString())
                box->setCurrentIndex(i);
}

} // namespace

ExitSlipWindow::ExitSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_printerDialog(printerDialog), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMTSNRCIK"));
    setWindowTitle(QStringLiteral("TAŞINIR İŞLEM FİŞİ BİLGİLERİ (ÇIKIŞ)"));
    resize(1000, 680);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    // Each tab lays its fields out in two columns, so the lines below keep the room.
    const auto twoColumns = [](QWidget* tab) {
        auto* columns = new QHBoxLayout(tab);
        auto* left = new QFormLayout;
        auto* right = new QFormLayout;
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        return std::pair{left, right};
    };
    auto* general = new QWidget(tabs);
    const auto [generalForm, generalRight] = twoColumns(general);
    m_date = new DateField(m_session.messages(), DateField::Need::Required, general);
    addField(generalForm, QStringLiteral(" Fiş Tarihi"), m_date);
    m_fisno = new QLineEdit(general);
    m_fisno->setReadOnly(true);
    addField(generalForm, QStringLiteral(" Fiş No"), m_fisno);
    m_kind = new QComboBox(general);
    addField(generalForm, QStringLiteral(" İşlem Çeşidi"), m_kind);
    m_unit = new QComboBox(general);
    addField(generalForm, QStringLiteral(" Harcama Birimi"), m_unit);
    m_warehouse = new QComboBox(general);
    addField(generalForm, QStringLiteral(" Ambar"), m_warehouse);
    m_subUnit = new QComboBox(general);
    addField(generalRight, QStringLiteral(" Verildiği Birim"), m_subUnit);
    for (const auto& [caption, column] : kGeneralTexts)
        addField(generalRight, QString::fromUtf8(caption), new QLineEdit(general));
    tabs->addTab(general, QStringLiteral("Genel Bilgileri"));
    auto* detail = new QWidget(tabs);
    const auto [detailLeft, detailRight] = twoColumns(detail);
    for (int i = 0; i < kDetailTexts.size(); ++i)
        addField(i < (kDetailTexts.size() + 1) / 2 ? detailLeft : detailRight,
                 QString::fromUtf8(kDetailTexts.at(i).first), new QLineEdit(detail));
    tabs->addTab(detail, QStringLiteral("Detay Bilgileri"));
    layout->addWidget(tabs);

    layout->addWidget(new QLabel(QStringLiteral("ÇIKIŞI YAPILAN TAŞINIR LİSTESİ"), this));
    // Quantity, discount and VAT amount are typed, the rate by the service user only.
    QList<LineColumn> columns = SlipLineColumns::issued(m_logic);
    columns << SlipLineColumns::rate(m_logic, QStringLiteral("Kdv.Or."))
            << SlipLineColumns::money(m_logic, QStringLiteral("İskonto"), &SlipLine::iskonto)
            << SlipLineColumns::money(m_logic, QStringLiteral("Kdv.Tutarı"), &SlipLine::kdv);
    SlipLineColumns::typed(m_logic, columns[Quantity],
                           [this](int row, const QString& text) { return m_logic.typeQuantityText(row, text); });
    SlipLineColumns::typed(
        m_logic, columns[Rate],
        [this](int row, const QString& text) { return m_logic.typeNumberText(row, ExitSlipLogic::Field::Rate, text); },
        [this] { return m_logic.rateEditable(); });
    SlipLineColumns::typed(m_logic, columns[Discount], [this](int row, const QString& text) {
        return m_logic.typeNumberText(row, ExitSlipLogic::Field::Discount, text);
    });
    SlipLineColumns::typed(m_logic, columns[Vat], [this](int row, const QString& text) {
        return m_logic.typeNumberText(row, ExitSlipLogic::Field::Vat, text);
    });
    m_model = new LineGridModel([this] { return int(m_logic.lines().size()); }, columns, this);
    m_grid = new ExitSlipGrid(this);
    m_grid->setModel(m_model);
    setColumnWidths(m_grid, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("999999"),
                             ColumnWidth::chars(22), ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"),
                             ColumnWidth::fits("9.999.999,99"), ColumnWidth::fits("99.999.999,99"),
                             ColumnWidth::fits("99"), ColumnWidth::fits("99,99"), ColumnWidth::fits("9.999.999,99")});
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &ExitSlipGrid::newLineWanted, this, &ExitSlipWindow::newLine);
    connect(m_grid, &ExitSlipGrid::inputRefused, this,
            [this] { m_session.messages().show(ExitSlipLogic::notNumberMessage); });
    layout->addWidget(m_grid, 1);
    m_note = new QLabel(this);
    layout->addWidget(m_note);
    m_totals = new QLabel(this);
    layout->addWidget(m_totals);

    m_lineMenu = new QMenu(this);
    auto* stock = m_lineMenu->addAction(QStringLiteral("Stok Listesi"));
    stock->setShortcut(QKeySequence(Qt::Key_F3));
    stock->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(stock);
    connect(stock, &QAction::triggered, this, &ExitSlipWindow::stockList);
    connect(m_lineMenu->addAction(QStringLiteral("Giriş Fişlerinden Aktar")), &QAction::triggered, this,
            &ExitSlipWindow::importEntrySlip);
    connect(m_lineMenu->addAction(QStringLiteral("Şube/ Detay Ekle")), &QAction::triggered, this,
            &ExitSlipWindow::addSubUnit);
    connect(m_lineMenu->addAction(QStringLiteral("Sil")), &QAction::triggered, this, &ExitSlipWindow::deleteLine);
    connect(m_grid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { m_lineMenu->popup(m_grid->viewport()->mapToGlobal(p)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QList<std::pair<const char*, int>> commands = {
        {"F5-Kayıt", Qt::Key_F5}, {"F6-Vazgeç", Qt::Key_F6}, {"F7-Yazdır", Qt::Key_F7}};
    for (const auto& [caption, key] : commands) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        buttons->addWidget(b);
        bindKey(b, QKeySequence(key));
        if (key == Qt::Key_F5)
            connect(b, &QPushButton::clicked, this, &ExitSlipWindow::save);
        else if (key == Qt::Key_F6)
            connect(b, &QPushButton::clicked, this, &ExitSlipWindow::cancel);
        else
            connect(b, &QPushButton::clicked, this, &ExitSlipWindow::print);
    }
    layout->addLayout(buttons);

    connect(m_model, &LineGridModel::lineTyped, this, &ExitSlipWindow::showTotals);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { m_note->setText(m_logic.entryNote(i.row())); });
    connect(m_unit, &QComboBox::activated, this, [this] {
        fromHeader();
        m_logic.setUnit(m_unit->currentData().toString());
        showHeader();
    });
}

void ExitSlipWindow::addField(QFormLayout* form, const QString& caption, QWidget* widget)
{
    form->addRow(caption, widget);
    m_fields.insert(caption, widget);
}

int ExitSlipWindow::run(int mode, int kayno)
{
    prepare(mode, kayno);
    exec();
    return m_result;
}

void ExitSlipWindow::prepare(int mode, int kayno)
{
    m_result = 0;
    m_printed = false;
    if (DbError e = m_logic.prepare(mode, kayno))
        m_session.messages().show(e.text());
    fillChoices();
    showHeader();
    showLines();
    m_date->setFocus();
}

void ExitSlipWindow::fillChoices()
{
    fillCombo(m_kind, m_logic.kinds);
    fillCombo(m_unit, m_logic.units);
    fillCombo(m_warehouse, m_logic.warehouses);
    m_unit->setEnabled(!m_session.user.restricted());
}

void ExitSlipWindow::showHeader()
{
    const SlipHeader& h = m_logic.header();
    m_date->setDate(h.tarih());
    m_fisno->setText(h.fisno() > 0 ? QString::number(h.fisno()) : QString());
    selectKey(m_kind, h.value(QStringLiteral("CESKOD")));
    selectKey(m_unit, h.value(QStringLiteral("BKOD")));
    selectKey(m_warehouse, h.value(QStringLiteral("AKOD")));
    fillCombo(m_subUnit, m_logic.subUnits);
    selectKey(m_subUnit, h.value(QStringLiteral("VERBDKOD")));
    for (const auto& list : {kGeneralTexts, kDetailTexts})
        for (const auto& [caption, column] : list)
            static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))
                ->setText(h.text(QString::fromLatin1(column)));
}

void ExitSlipWindow::fromHeader()
{
    SlipHeader& h = m_logic.header();
    h.set(QStringLiteral("TARIH"), m_date->value());
    h.set(QStringLiteral("CESKOD"), m_kind->currentData());
    h.set(QStringLiteral("AKOD"), m_warehouse->currentData());
    h.set(QStringLiteral("VERBDKOD"), m_subUnit->currentData());
    for (const auto& list : {kGeneralTexts, kDetailTexts})
        for (const auto& [caption, column] : list)
            h.set(QString::fromLatin1(column),
                  static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->text());
}

void ExitSlipWindow::showLines()
{
    m_model->syncLines();
    showTotals();
}

void ExitSlipWindow::showTotals()
{
    const SlipTotals& t = m_logic.store().totals;
    m_totals->setText(
        QStringLiteral("Toplam Tutar: %1   Kdv Tut: %2   Genel Toplam: %3")
            .arg(TurkishFormat::money(t.goods), TurkishFormat::money(t.vat), TurkishFormat::money(t.general)));
}

QString ExitSlipWindow::totalText() const
{
    return m_totals->text();
}

int ExitSlipWindow::stockRow()
{
    const int row = m_grid->currentIndex().row();
    if (row >= 0 && row < m_logic.lines().size() && m_logic.lines().at(row).heskod.isEmpty())
        return row;
    const int last = int(m_logic.lines().size()) - 1;
    if (last >= 0 && m_logic.lines().at(last).heskod.isEmpty())
        return last;
    return m_logic.store().appendLine();
}

void ExitSlipWindow::newLine()
{
    const int last = int(m_logic.lines().size()) - 1;
    const int row = last >= 0 && m_logic.lines().at(last).heskod.isEmpty() ? last : m_logic.store().appendLine();
    showLines();
    m_grid->goTo(row, Code);
    m_grid->setFocus();
}

void ExitSlipWindow::stockList()
{
    if (!stockPicker)
        return;
    m_grid->commitEditing();
    fromHeader();
    const std::optional<StockPick> pick = stockPicker(m_logic.header().bkod());
    if (!pick) {
        m_grid->setFocus();
        return;
    }
    const int row = stockRow();
    m_logic.takeStock(row, {pick->code, pick->measure, pick->quantity, pick->price, pick->discount, pick->vatRate});
    m_logic.leaveLine(row);
    showLines();
    m_grid->goTo(row, Quantity);
    m_grid->setFocus();
}

void ExitSlipWindow::importEntrySlip()
{
    fromHeader();
    m_logic.importEntrySlip(entryFinder);
    showHeader();
    showLines();
}

void ExitSlipWindow::deleteLine()
{
    const int row = m_grid->currentIndex().row();
    if (row >= 0 && row < m_logic.lines().size())
        m_logic.deleteLine(row);
    showLines();
    m_grid->goTo(std::min(row, m_model->rowCount() - 1));
}

ExitSlipWindow::~ExitSlipWindow() = default;

SubUnitAddDialog& ExitSlipWindow::subUnitDialog()
{
    if (!m_subUnitDialog)
        m_subUnitDialog = std::make_unique<SubUnitAddDialog>(m_session, this);
    return *m_subUnitDialog;
}

void ExitSlipWindow::addSubUnit()
{
    const int bdkod = subUnitDialog().add(m_logic.header().bkod());
    if (!bdkod)
        return;
    // The new sub-unit may belong to another unit than the slip's when the user chose one there.
    if (DbError e = m_logic.loadSubUnits())
        m_session.messages().show(e.text());
    fillCombo(m_subUnit, m_logic.subUnits);
    selectKey(m_subUnit, bdkod);
    m_logic.header().set(QStringLiteral("VERBDKOD"), m_subUnit->currentData());
}

void ExitSlipWindow::save()
{
    m_grid->commitEditing();
    if (!DateField::acceptAll({m_date}))
        return;
    fromHeader();
    BusyCursor busy;
    if (!m_logic.save()) {
        showHeader();
        return;
    }
    m_result = m_logic.header().kayno();
    closeWith(1);
}

void ExitSlipWindow::cancel()
{
    m_logic.cancel();
    m_result = 0;
    closeWith(0);
}

void ExitSlipWindow::print()
{
    m_grid->commitEditing();
    if (!DateField::acceptAll({m_date}))
        return;
    fromHeader();
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    if (m_logic.print(output)) {
        m_printed = true;
        m_result = m_logic.header().kayno();
    }
    showHeader();
}

void ExitSlipWindow::closeEvent(QCloseEvent* event)
{
    // After a print the window may be closed; the printed slip stays in the open transaction.
    if (m_printed) {
        closeWith(1);
        event->accept();
        return;
    }
    ButtonCloseDialog::closeEvent(event);
}
