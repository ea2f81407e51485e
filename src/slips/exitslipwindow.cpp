#include "slips/exitslipwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/datefield.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "reference/subunitadddialog.h"
#include "slips/exitslipgrid.h"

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
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum Column { Code, Registry, Name, Measure, Quantity, Price, Amount, Rate, Discount, Vat, ColumnCount };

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
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Taşınır Kodu"), QStringLiteral("Sicil Numarası"), QStringLiteral("Taşınır Adı"),
         QStringLiteral("Ölçü"), QStringLiteral("Miktarı"), QStringLiteral("Birim Fiyatı"), QStringLiteral("Tutarı"),
         QStringLiteral("Kdv.Or."), QStringLiteral("İskonto"), QStringLiteral("Kdv.Tutarı")});
    m_grid = new ExitSlipGrid(this);
    m_grid->setModel(m_model);
    setColumnWidths(m_grid, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("999999"),
                             ColumnWidth::chars(22), ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"),
                             ColumnWidth::fits("9.999.999,99"), ColumnWidth::fits("99.999.999,99"),
                             ColumnWidth::fits("99"), ColumnWidth::fits("99,99"), ColumnWidth::fits("9.999.999,99")});
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->cellTyped = [this](int row, int column, const QString& text) { return editCell(row, column, text); };
    connect(m_grid, &ExitSlipGrid::newLineWanted, this, &ExitSlipWindow::newLine);
    connect(m_grid, &ExitSlipGrid::inputRefused, this,
            [this] { m_session.messages().show(QStringLiteral("DİKKAT! Bu alana yalnız sayı girilebilir.")); });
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

    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!m_filling && !editCell(item->row(), item->column(), item->text()))
            showLines();
    });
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
    m_filling = true;
    fillCombo(m_kind, m_logic.kinds);
    fillCombo(m_unit, m_logic.units);
    fillCombo(m_warehouse, m_logic.warehouses);
    m_unit->setEnabled(!m_session.user.restricted());
    m_filling = false;
}

void ExitSlipWindow::showHeader()
{
    m_filling = true;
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
    m_filling = false;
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
    // The rows are updated in place: removing them would close an editor the grid still holds.
    m_filling = true;
    const QList<SlipLine>& lines = m_logic.lines();
    if (m_model->rowCount() > lines.size())
        m_model->removeRows(int(lines.size()), m_model->rowCount() - int(lines.size()));
    const bool rateEditable = m_logic.rateEditable();
    for (int row = 0; row < lines.size(); ++row) {
        const SlipLine& l = lines.at(row);
        const bool hasCode = !l.heskod.isEmpty();
        const QString texts[ColumnCount] = {l.heskod,
                                            l.sicil > 0 ? QString::number(l.sicil) : QString(),
                                            m_logic.itemName(l.heskod),
                                            l.olcu,
                                            TurkishFormat::number(l.miktar, QStringLiteral("#,0.####")),
                                            TurkishFormat::money(l.bfiyat),
                                            TurkishFormat::money(l.amount()),
                                            TurkishFormat::general(l.kdvor),
                                            TurkishFormat::money(l.iskonto),
                                            TurkishFormat::money(l.kdv)};
        if (row >= m_model->rowCount()) {
            QList<QStandardItem*> items;
            for (int c = 0; c < ColumnCount; ++c) {
                auto* item = new QStandardItem;
                if (c >= Quantity)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            m_model->appendRow(items);
        }
        for (int c = 0; c < ColumnCount; ++c) {
            QStandardItem* item = m_model->item(row, c);
            const bool editable =
                hasCode && (c == Quantity || c == Discount || c == Vat || (c == Rate && rateEditable));
            item->setEditable(editable);
            // An empty line shows nothing until the stock list fills it.
            item->setText(hasCode ? texts[c] : QString());
        }
    }
    const SlipTotals& t = m_logic.store().totals;
    m_totals->setText(
        QStringLiteral("Toplam Tutar: %1   Kdv Tut: %2   Genel Toplam: %3")
            .arg(TurkishFormat::money(t.goods), TurkishFormat::money(t.vat), TurkishFormat::money(t.general)));
    m_filling = false;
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

bool ExitSlipWindow::editCell(int row, int column, const QString& text)
{
    const std::optional<Currency> typed = Currency::parse(text);
    if (!typed) {
        m_session.messages().show(QStringLiteral("DİKKAT! Bu alana yalnız sayı girilebilir."));
        return false;
    }
    bool taken = false;
    if (column == Quantity)
        taken = m_logic.typeQuantity(row, *typed);
    else if (column == Discount)
        taken = m_logic.setNumber(row, ExitSlipLogic::Field::Discount, *typed);
    else if (column == Rate)
        taken = m_logic.setNumber(row, ExitSlipLogic::Field::Rate, *typed);
    else if (column == Vat)
        taken = m_logic.setNumber(row, ExitSlipLogic::Field::Vat, *typed);
    if (taken)
        m_logic.leaveLine(row);
    showLines();
    return taken;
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
    m_filling = true;
    fillCombo(m_subUnit, m_logic.subUnits);
    selectKey(m_subUnit, bdkod);
    m_filling = false;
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
