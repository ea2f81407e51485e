/*
 * Builds the write-off slip window over a WriteOffSlipLogic, or its transfer variant when
 * m_transfer is set, and moves values between its widgets and the logic's header and DUSUM details
 * map. build creates every field and registers the line edits in m_fields under their caption or
 * column name. showHeader fills the widgets from the logic with m_filling set, so change handlers
 * ignore the filling, and fromHeader copies them back before the logic stores or prints. The line
 * grid types quantity and registry number through the logic, while the edit under it types the
 * current line's VAT. New firms come from a FirmCardDialog that is created on first use.
 */
#include "slips/writeoffslipwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/datefield.h"
#include "platform/ui/linegridmodel.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "reference/firmcarddialog.h"
#include "slips/exitslipgrid.h"
#include "slips/sliplinecolumns.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using SlipLineColumns::Quantity;
using SlipLineColumns::Registry;

// Header text fields: caption → TISLEM column.
const QList<std::pair<const char*, const char*>> kGeneralTexts = {{" Muayene K. Belge Say.", "MKSAY"},
                                                                  {" Dayandığı Belge Sayısı", "BELSAY"},
                                                                  {" İgili TCK Numarası", "VERTCKNO"},
                                                                  {" Kişi Adı Soyadı", "VERADSOY"},
                                                                  {" Açıklama", "ACIK"}};
// showHeader and fromHeader look these fields up in m_fields by caption, so each caption must
// match the one build passes to addText, byte for byte.
const QList<std::pair<const char*, const char*>> kDetailTexts = {{" Taşınır Kayıt Kont.Yet", "TKADSOY"},
                                                                 {" Yetkili Görevi", "TKGOR"},
                                                                 {" Teslim Alan Adı Soyadı", "TESADSOY"},
                                                                 {" Teslim Alan Görevi", "TESGOR"}};
// Details: caption → name and title (or free text) columns of DUSUM.
const QList<std::tuple<const char*, const char*, const char*>> kSigners = {{" Komisyon Başkanı", "KBAS", "KGOR"},
                                                                           {" Uzman Üye", "UYE", "UGOR"},
                                                                           {" Harcama Yetkilisi", "HYET", "HGOR"},
                                                                           {" Üst Yönetici", "UST", "USGOR"}};

} // namespace

// Delegates with transfer false, so the object name and title are set only after build has run.
WriteOffSlipWindow::WriteOffSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : WriteOffSlipWindow(session, printerDialog, std::make_unique<WriteOffSlipLogic>(session), false, parent)
{
    setObjectName(QStringLiteral("TFRMTSNRDUS"));
    setWindowTitle(QStringLiteral("TAŞINIR KAYITTAN DÜŞÜM BİLGİLERİ (ÇIKIŞ)"));
}

// SlipWindow is handed *logic before m_logic takes ownership; the moved pointer keeps the same
// object, so the base's reference stays valid. build runs last because it reads m_transfer and
// m_logic.
WriteOffSlipWindow::WriteOffSlipWindow(Session& session, PrinterDialog& printerDialog,
                                       std::unique_ptr<WriteOffSlipLogic> logic, bool transfer, QWidget* parent)
    : SlipWindow(session, printerDialog, *logic, parent), m_logic(std::move(logic)), m_transfer(transfer)
{
    build();
}

void WriteOffSlipWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);

    // "Genel Bilgileri"
    auto* general = new QWidget(tabs);
    const auto [left, right] = twoColumns(general);
    m_fisno = addText(left, QStringLiteral(" Fiş Numarası"), true);
    m_date = addDate(left, QStringLiteral(" Fiş Tarihi"), true);
    m_mktar = addDate(left, QStringLiteral(" Muayene K. Belge Tar."), false);
    m_beltar = addDate(left, QStringLiteral(" Dayandığı Belge Tarihi"), false);
    // The first two kGeneralTexts go in the left column and the rest in the right one, so the
    // list's order fixes the layout.
    for (int i = 0; i < 2; ++i)
        addText(left, QString::fromUtf8(kGeneralTexts.at(i).first));
    m_kindText = addText(left, QStringLiteral(" İşlem Türü"), true);
    m_kind = addChoice(right, QStringLiteral(" İşlem Çeşidi"));
    m_unit = addChoice(right, QStringLiteral(" Harcama Birimi"));
    // For a transfer the counterpart is the receiving unit; otherwise it is a firm, and its
    // context menu offers adding a new firm.
    if (m_transfer) {
        m_counterpart = addChoice(right, QStringLiteral(" Gönderilen Harcama Birimi"));
    } else {
        m_counterpart = addChoice(right, QStringLiteral(" Verildiği Birim"));
        m_counterpart->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* addFirm = new QAction(QStringLiteral("Kurum / Firma Ekle"), m_counterpart);
        connect(addFirm, &QAction::triggered, this, &WriteOffSlipWindow::addFirm);
        m_counterpart->addAction(addFirm);
    }
    for (int i = 2; i < kGeneralTexts.size(); ++i)
        addText(right, QString::fromUtf8(kGeneralTexts.at(i).first));
    m_kayno = addText(right, QStringLiteral(" Kayıt No"), true);
    tabs->addTab(general, QStringLiteral("Genel Bilgileri"));

    // "Detay Bilgileri"
    auto* detail = new QWidget(tabs);
    const auto [detailLeft, detailRight] = twoColumns(detail);
    m_warehouse = addChoice(detailLeft, QStringLiteral(" Ambar"));
    for (const auto& [caption, column] : kDetailTexts)
        addText(detailLeft, QString::fromUtf8(caption));
    // Only a transfer gets m_receivingWarehouse; it stays null otherwise, which fillChoices,
    // showHeader and fromHeader test before using it.
    if (m_transfer) {
        auto* between = new QGroupBox(QStringLiteral("BİRİMLER ARASI İŞLEMLERDE"), detail);
        auto* form = new QFormLayout(between);
        m_receivingWarehouse = addChoice(form, QStringLiteral(" Gönderilen Taşınır Ambarı"));
        addText(form, QStringLiteral(" Gönderilen Muhasebe Birimi"));
        detailRight->addRow(between);
    } else {
        addText(detailRight, QStringLiteral(" Muhasebe Kodu / Adı"));
    }
    tabs->addTab(detail, QStringLiteral("Detay Bilgileri"));

    // "Düşüm Bilgileri"
    auto* reasons = new QWidget(tabs);
    auto* reasonForm = new QFormLayout(reasons);
    // Each reason row registers its free-text edit under its DUSUM column (DUSACK1 or DUSACK2) and
    // its combo under the caption. showHeader and fromHeader reach only the free text through
    // m_fields; they set and read the combos directly.
    const auto reasonRow = [&](const QString& caption, QComboBox* box, const QStringList& texts, const char* free) {
        box->addItems(texts);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        auto* text = new QLineEdit(reasons);
        row->addWidget(text, 1);
        m_fields.insert(QString::fromLatin1(free), text);
        m_fields.insert(caption, box);
        reasonForm->addRow(caption, row);
    };
    m_reason1 = new QComboBox(reasons);
    reasonRow(QStringLiteral(" Düşüm Nedeni 1"), m_reason1, WriteOffSlipLogic::firstReasons(), "DUSACK1");
    m_reason2 = new QComboBox(reasons);
    reasonRow(QStringLiteral(" Düşüm Nedeni 2"), m_reason2, WriteOffSlipLogic::secondReasons(), "DUSACK2");
    // The name edit is registered twice, under its column and under its caption; the title edit
    // only under its column. showHeader and fromHeader use the column keys.
    for (const auto& [caption, name, title] : kSigners) {
        auto* row = new QHBoxLayout;
        auto* n = new QLineEdit(reasons);
        auto* t = new QLineEdit(reasons);
        row->addWidget(n, 1);
        row->addWidget(t, 1);
        m_fields.insert(QString::fromLatin1(name), n);
        m_fields.insert(QString::fromLatin1(title), t);
        m_fields.insert(QString::fromUtf8(caption), n);
        reasonForm->addRow(QString::fromUtf8(caption), row);
    }
    tabs->addTab(reasons, QStringLiteral("Düşüm Bilgileri"));
    layout->addWidget(tabs);

    // The lines: quantity and registry number are typed (the registry number where the logic lets it be).
    QList<LineColumn> columns = SlipLineColumns::issued(*m_logic);
    SlipLineColumns::typed(*m_logic, columns[Quantity],
                           [this](int row, const QString& text) { return m_logic->typeQuantityText(row, text); });
    SlipLineColumns::typed(
        *m_logic, columns[Registry],
        [this](int row, const QString& text) { return m_logic->typeRegistryText(row, text); },
        [this] { return m_logic->registryEditable(); });
    // One width per grid column, in column order; the sample strings size each column to the
    // widest value it is meant to show.
    addLines(layout, columns,
             {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("9999999"), ColumnWidth::chars(30),
              ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"), ColumnWidth::fits("9.999.999,99"),
              ColumnWidth::fits("99.999.999,99")},
             QStringLiteral("Toplam Tutar: %1   Toplam KDV: %2   Genel Toplam: %3"));

    auto* below = new QHBoxLayout;
    below->addWidget(new QLabel(QStringLiteral("Kdv Oranı"), this));
    m_rate = new QLabel(this);
    below->addWidget(m_rate);
    below->addWidget(new QLabel(QStringLiteral("Kdv Tutarı"), this));
    m_vat = new QLineEdit(this);
    m_vat->setAlignment(Qt::AlignRight);
    m_vat->setMaximumWidth(120);
    below->addWidget(m_vat);
    m_fields.insert(QStringLiteral("Kdv Tutarı"), m_vat);
    below->addStretch();
    below->addWidget(totalsLabel());
    layout->addLayout(below);
    // Ignores programmatic text changes and the case of no current row (row -1). The result of
    // typeVatText is not checked; showLines redraws the grid from whatever the logic kept.
    connect(m_vat, &QLineEdit::editingFinished, this, [this] {
        const int row = m_grid->currentIndex().row();
        if (m_filling || row < 0 || row >= m_logic->lines().size())
            return;
        m_logic->typeVatText(row, m_vat->text());
        showLines();
    });

    QHBoxLayout* buttons = addCommands(layout, QStringLiteral("F7-İşlem Fişi Yazdır"));
    // The proposal record is offered only on a write-off, not on a transfer.
    if (!m_transfer)
        addCommand(
            buttons, QStringLiteral("Teklif Tutanağı Yazdır"), [this] { printProposal(); }, 0);

    // Moving to another row shows that line's rate and VAT below the grid.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrentVat(); });
    watchUnit(m_unit);
}

WriteOffSlipWindow::~WriteOffSlipWindow() = default;

FirmCardDialog& WriteOffSlipWindow::firmCard()
{
    // Created once and kept for the window's lifetime, so later "Kurum / Firma Ekle" calls reuse
    // the same dialog.
    if (!m_firmCard)
        m_firmCard = std::make_unique<FirmCardDialog>(m_session, this);
    return *m_firmCard;
}

void WriteOffSlipWindow::addFirm()
{
    if (m_transfer)
        return;
    // run yields the new firm's code; 0 means no firm was added and nothing changes.
    const int fkod = firmCard().run();
    if (!fkod)
        return;
    // A reload error is shown, but the combo is still refilled from whatever firms list the logic
    // holds.
    if (DbError e = m_logic->reloadFirms())
        m_session.messages().show(e.text());
    // m_filling keeps the refill from counting as a user choice; KURKOD then takes the combo's
    // current data at once, without waiting for fromHeader.
    m_filling = true;
    fillCombo(m_counterpart, m_logic->firms);
    selectKey(m_counterpart, fkod);
    m_filling = false;
    m_logic->header().set(QStringLiteral("KURKOD"), m_counterpart->currentData());
}

void WriteOffSlipWindow::fillChoices()
{
    m_filling = true;
    fillCombo(m_kind, m_logic->kinds);
    fillCombo(m_unit, m_logic->units);
    fillCombo(m_warehouse, m_logic->warehouses);
    // The counterpart lists units on a transfer and firms on a write-off, which matches the header
    // column fromHeader writes (GBKOD or KURKOD).
    fillCombo(m_counterpart, m_transfer ? m_logic->units : m_logic->firms);
    if (m_receivingWarehouse)
        fillCombo(m_receivingWarehouse, m_logic->warehouses);
    // A restricted user cannot change the spending unit.
    m_unit->setEnabled(!m_session.user.restricted());
    m_filling = false;
}

void WriteOffSlipWindow::showHeader()
{
    // Everything below sets widgets from the logic; m_filling tells change handlers to ignore it.
    m_filling = true;
    const SlipHeader& h = m_logic->header();
    m_date->setDate(h.tarih());
    m_mktar->setValue(h.value(QStringLiteral("MKTAR")));
    m_beltar->setValue(h.value(QStringLiteral("BELTAR")));
    // A slip without a number yet (fisno 0 or below) shows an empty field rather than 0.
    m_fisno->setText(h.fisno() > 0 ? QString::number(h.fisno()) : QString());
    m_kayno->setText(QString::number(h.kayno()));
    m_kindText->setText(m_logic->kindText());
    selectKey(m_kind, h.value(QStringLiteral("CESKOD")));
    selectKey(m_unit, h.value(QStringLiteral("BKOD")));
    selectKey(m_warehouse, h.value(QStringLiteral("AKOD")));
    selectKey(m_counterpart, h.value(m_transfer ? QStringLiteral("GBKOD") : QStringLiteral("KURKOD")));
    if (m_receivingWarehouse)
        selectKey(m_receivingWarehouse, h.value(QStringLiteral("GAKOD")));
    for (const auto& list : {kGeneralTexts, kDetailTexts})
        for (const auto& [caption, column] : list)
            static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))
                ->setText(h.text(QString::fromLatin1(column)));
    const QVariantMap& d = m_logic->details;
    // Stored reasons are one-letter codes and are turned back into their list text for the combo.
    m_reason1->setCurrentText(
        WriteOffSlipLogic::reasonText(WriteOffSlipLogic::firstReasons(), d.value(QStringLiteral("DUSNED")).toString()));
    m_reason2->setCurrentText(WriteOffSlipLogic::reasonText(WriteOffSlipLogic::secondReasons(),
                                                            d.value(QStringLiteral("DUSDUR")).toString()));
    // These ten columns must match the keys build put in m_fields, or the lookup yields a null
    // widget.
    for (const char* column : {"DUSACK1", "DUSACK2", "KBAS", "KGOR", "UYE", "UGOR", "HYET", "HGOR", "UST", "USGOR"})
        static_cast<QLineEdit*>(m_fields.value(QString::fromLatin1(column)))
            ->setText(d.value(QString::fromLatin1(column)).toString());
    m_filling = false;
}

void WriteOffSlipWindow::fromHeader()
{
    SlipHeader& h = m_logic->header();
    // The reverse of showHeader: each widget value goes back into the header or details the logic
    // stores.
    h.set(QStringLiteral("TARIH"), m_date->value());
    h.set(QStringLiteral("MKTAR"), m_mktar->value());
    h.set(QStringLiteral("BELTAR"), m_beltar->value());
    h.set(QStringLiteral("CESKOD"), m_kind->currentData());
    h.set(QStringLiteral("AKOD"), m_warehouse->currentData());
    h.set(m_transfer ? QStringLiteral("GBKOD") : QStringLiteral("KURKOD"), m_counterpart->currentData());
    if (m_receivingWarehouse)
        h.set(QStringLiteral("GAKOD"), m_receivingWarehouse->currentData());
    for (const auto& list : {kGeneralTexts, kDetailTexts})
        for (const auto& [caption, column] : list)
            h.set(QString::fromLatin1(column),
                  static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->text());
    QVariantMap& d = m_logic->details;
    // Only the reason's code is stored, as reasonCode derives it from the chosen text.
    d.insert(QStringLiteral("DUSNED"), WriteOffSlipLogic::reasonCode(m_reason1->currentText()));
    d.insert(QStringLiteral("DUSDUR"), WriteOffSlipLogic::reasonCode(m_reason2->currentText()));
    for (const char* column : {"DUSACK1", "DUSACK2", "KBAS", "KGOR", "UYE", "UGOR", "HYET", "HGOR", "UST", "USGOR"})
        d.insert(QString::fromLatin1(column),
                 static_cast<QLineEdit*>(m_fields.value(QString::fromLatin1(column)))->text());
}

void WriteOffSlipWindow::showTotals()
{
    // After the base totals, the VAT row is refreshed so it follows line changes.
    SlipWindow::showTotals();
    showCurrentVat();
}

void WriteOffSlipWindow::showCurrentVat()
{
    const int row = m_grid->currentIndex().row();
    // A row without a stock code counts as empty: its rate and VAT show blank and the VAT edit is
    // disabled.
    const bool line = row >= 0 && row < m_logic->lines().size() && !m_logic->lines().at(row).heskod.isEmpty();
    // The previous m_filling is restored rather than cleared, so a call made while showHeader or
    // fillChoices is already filling does not end their guard early.
    const bool filling = m_filling;
    m_filling = true;
    m_rate->setText(line ? TurkishFormat::general(m_logic->lines().at(row).kdvor) : QString());
    m_vat->setText(line ? TurkishFormat::money(m_logic->lines().at(row).kdv) : QString());
    m_vat->setEnabled(line);
    m_filling = filling;
}

void WriteOffSlipWindow::takeStock(int row, const StockPick& pick)
{
    // Maps the stock pick field by field onto StockChoice in declaration order: code, measure,
    // registry (as int), quantity, price and VAT rate.
    m_logic->takeStock(row, {pick.code, pick.measure, int(pick.registry), pick.quantity, pick.price, pick.vatRate});
}

void WriteOffSlipWindow::printProposal()
{
    // Pending typed cell values are committed first; if takeTyped refuses, nothing prints.
    if (!takeTyped())
        return;
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    m_logic->printProposal(output);
}
