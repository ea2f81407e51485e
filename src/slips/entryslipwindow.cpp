/*
 * Drives the entry slip window over an EntrySlipLogic member that holds the slip: two header tabs,
 * a line grid backed by EntrySlipLineModel, the totals labels and the F3, F5, F6 and F7 commands.
 * Combo boxes and the accounting code write into the logic's header on each change, and
 * fromFields() copies the remaining edits before save, print, import and Enter in the explanation.
 * showHeader() copies the header back. While code fills or selects combos, m_filling is set so
 * their change handlers do not write back. run() calls prepare(), then exec(), and returns the
 * record number after a save or print, or 0 otherwise.
 */
#include "slips/entryslipwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/datefield.h"
#include "platform/ui/messages.h"
#include "reference/firmcarddialog.h"
#include "reference/firmsearchdialog.h"
#include "slips/entryslipgrid.h"
#include "slips/entrysliplinemodel.h"
#include "slips/itemcodepickerdialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QLineEdit truncates both typed text and setText values at this length, so header text loaded
// longer than the limit is cut when shown.
QLineEdit* textEdit(QWidget* parent, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

// Shown only: skipped by Tab and Enter.
QLineEdit* shownEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Each item carries the choice's key as item data, which selectKey and the change handlers read
// back.
void fillCombo(QComboBox* combo, const QList<EntrySlipLogic::Choice>& choices)
{
    combo->clear();
    for (const EntrySlipLogic::Choice& c : choices)
        combo->addItem(c.name, c.key);
}

// Keys are compared as strings, so an integer key 8 matches item data "8". If several items match,
// the last one wins. A null or empty key selects index -1, and the resulting
// currentIndexChanged(-1) is ignored by every handler, because each returns on a negative index.
void selectKey(QComboBox* combo, const QVariant& key)
{
    int found = -1;
    if (!key.isNull() && !key.toString().isEmpty()) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == key.toString())
                found = i;
    }
    combo->setCurrentIndex(found);
}

} // namespace

EntrySlipWindow::EntrySlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_printerDialog(printerDialog), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMTSNRGIR"));
    setWindowTitle(QStringLiteral("TAŞINIR İŞLEM FİŞİ BİLGİLERİ (GİRİŞ)"));
    resize(1060, 720);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    auto* general = new QWidget(m_tabs);
    auto* detail = new QWidget(m_tabs);
    m_tabs->addTab(general, QStringLiteral("Genel Bilgileri"));
    m_tabs->addTab(detail, QStringLiteral("Detay Bilgileri"));
    buildGeneralTab(general);
    buildDetailTab(detail);
    layout->addWidget(m_tabs);

    auto* gridTitle = new QHBoxLayout;
    gridTitle->addWidget(new QLabel(QStringLiteral("AMBARA GİREN TAŞINIR LİSTESİ"), this));
    gridTitle->addStretch();
    m_picks = new QPushButton(QStringLiteral("F3-Taşınır Kodu Bul"), this);
    gridTitle->addWidget(m_picks);
    layout->addLayout(gridTitle);

    // The model reads and edits lines through the same logic object the window uses, so both
    // always see one slip.
    m_model = new EntrySlipLineModel(m_logic, this);
    m_grid = new EntrySlipGrid(this);
    m_grid->setLineModel(m_model);
    // The grid asks before editing a row. mayEdit below keeps the last row that passed, so the
    // custody check runs once per row visit.
    m_grid->setEditGuard([this](int row) { return mayEdit(row); });
    layout->addWidget(m_grid, 1);

    // WidgetWithChildrenShortcut makes Ctrl+Delete work only while focus is in the grid or its
    // children.
    m_delete = new QAction(QStringLiteral("Sil"), m_grid);
    m_delete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_import = new QAction(QStringLiteral("Taşınır İsteklerinden Aktar"), m_grid);
    // This action and the unused-number action stay disabled until setRequestFinder or
    // setUnusedNumberPicker supply a callback.
    m_import->setEnabled(false);
    m_unused = new QAction(QStringLiteral("Kullanılmayan Sicil No'lar"), m_grid);
    m_unused->setEnabled(false);
    // Beside the line grid, for the registry number cell.
    auto* unusedButton = new QToolButton(this);
    unusedButton->setDefaultAction(m_unused);
    unusedButton->setFocusPolicy(Qt::NoFocus);
    // The title row holds the label, a stretch and the F3 button. Inserting at count() - 1 places
    // the tool button just before F3.
    gridTitle->insertWidget(gridTitle->count() - 1, unusedButton);
    m_grid->addAction(m_delete);
    m_grid->addAction(m_import);
    m_grid->addAction(m_unused);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_delete, &QAction::triggered, this, &EntrySlipWindow::deleteLine);
    connect(m_import, &QAction::triggered, this, &EntrySlipWindow::importRequest);
    connect(m_unused, &QAction::triggered, this, &EntrySlipWindow::takeUnusedNumber);

    auto* below = new QGridLayout;
    m_lineNote = textEdit(this, 100);
    below->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 0, 0);
    below->addWidget(m_lineNote, 0, 1, 1, 3);
    // Each entry is one row of captioned labels. Its keys become m_totals entries, read by
    // showTotals and totalText, and a row with two keys fills columns 1 and 2.
    const QList<std::pair<QString, QStringList>> totals = {
        {QStringLiteral("Toplam Tutar / Kdv Tut"), {QStringLiteral("Toplam Tutar"), QStringLiteral("Kdv Tut")}},
        {QStringLiteral("Ara Toplam"), {QStringLiteral("Ara Toplam")}},
        {QStringLiteral("İskonto / Genel Toplam"), {QStringLiteral("İskonto"), QStringLiteral("Genel Toplam")}},
    };
    int totalRow = 1;
    for (const auto& [caption, keys] : totals) {
        below->addWidget(new QLabel(caption, this), totalRow, 0);
        int column = 1;
        for (const QString& key : keys) {
            auto* value = new QLabel(this);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(120);
            value->setFrameShape(QFrame::StyledPanel);
            m_totals.insert(key, value);
            below->addWidget(value, totalRow, column++);
        }
        ++totalRow;
    }
    below->setColumnStretch(3, 1);
    layout->addLayout(below);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("F5-Kayıt"), this);
    m_cancel = new QPushButton(QStringLiteral("F6-Vazgeç"), this);
    m_print = new QPushButton(QStringLiteral("F7-Yazdır"), this);
    buttons->addStretch();
    // m_picks already sits in the grid title row, so only the other three join the bottom row.
    // With no focus and no auto-default, Enter stays with the field navigation in eventFilter.
    for (QPushButton* b : {m_picks, m_save, m_cancel, m_print}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        if (b != m_picks)
            buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    bindKey(m_picks, QKeySequence(Qt::Key_F3));
    bindKey(m_save, QKeySequence(Qt::Key_F5));
    bindKey(m_cancel, QKeySequence(Qt::Key_F6));
    bindKey(m_print, QKeySequence(Qt::Key_F7));
    connect(m_picks, &QPushButton::clicked, this, &EntrySlipWindow::pickCode);
    connect(m_save, &QPushButton::clicked, this, &EntrySlipWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &EntrySlipWindow::cancel);
    connect(m_print, &QPushButton::clicked, this, &EntrySlipWindow::print);

    connect(m_grid, &EntrySlipGrid::lineLeft, this, &EntrySlipWindow::lineLeft);
    connect(m_grid, &EntrySlipGrid::newLineWanted, this, &EntrySlipWindow::newLine);
    connect(m_grid, &EntrySlipGrid::inputRefused, this,
            [this] { m_session.messages().show(SlipStore::notNumberMessage); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showLineNote(); });
    connect(m_model, &EntrySlipLineModel::totalsChanged, this, &EntrySlipWindow::showTotals);
    connect(m_model, &EntrySlipLineModel::pickerRequested, this, &EntrySlipWindow::pickFor);
    // setNote is called only for an existing row that has an item code and a changed text, so
    // leaving the edit unchanged does nothing.
    connect(m_lineNote, &QLineEdit::editingFinished, this, [this] {
        const int row = m_grid->currentIndex().row();
        if (row < 0 || row >= m_logic.lines().size() || m_logic.lines().at(row).heskod.isEmpty() ||
            m_logic.lines().at(row).acik == m_lineNote->text())
            return;
        m_logic.setNote(row, m_lineNote->text());
    });
}

EntrySlipWindow::~EntrySlipWindow() = default;

// Records the caption-to-widget pair that field() returns.
void EntrySlipWindow::addField(QFormLayout* form, const QString& caption, QWidget* widget)
{
    form->addRow(caption, widget);
    m_fields.insert(caption, widget);
}

void EntrySlipWindow::buildGeneralTab(QWidget* tab)
{
    // The slip's own fields on the left, where it came from and whose it is on the right: two
    // short columns leave the lines below the room.
    auto* columns = new QHBoxLayout(tab);
    auto* form = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(form, 1);
    columns->addLayout(right, 1);
    m_fisno = shownEdit(tab);
    m_fisno->setMaximumWidth(110);
    m_tarih = new DateField(m_session.messages(), DateField::Need::Required, tab);
    m_mktar = new DateField(m_session.messages(), DateField::Need::Optional, tab);
    m_mksay = textEdit(tab, 20);
    m_beltar = new DateField(m_session.messages(), DateField::Need::Optional, tab);
    m_belsay = textEdit(tab, 25);
    m_tur = shownEdit(tab);
    m_tur->setMaximumWidth(160);
    m_kind = new QComboBox(tab);
    m_counterpart = new QComboBox(tab);
    m_counterpart->setMinimumWidth(320);
    m_firmSearch = new QPushButton(QStringLiteral("..."), tab);
    m_firmSearch->setMaximumWidth(30);
    m_firmSearch->setFocusPolicy(Qt::NoFocus);
    connect(m_firmSearch, &QPushButton::clicked, this, &EntrySlipWindow::searchFirm);
    m_firmAdd = new QAction(QStringLiteral("Kurum / Firma Ekle"), m_counterpart);
    connect(m_firmAdd, &QAction::triggered, this, &EntrySlipWindow::addFirm);
    m_counterpart->addAction(m_firmAdd);
    m_counterpart->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* counterpartRow = new QWidget(tab);
    auto* counterpartLayout = new QHBoxLayout(counterpartRow);
    counterpartLayout->setContentsMargins(0, 0, 0, 0);
    counterpartLayout->addWidget(m_counterpart, 1);
    counterpartLayout->addWidget(m_firmSearch);
    m_address = shownEdit(tab);
    m_city = shownEdit(tab);
    m_unit = new QComboBox(tab);
    m_acik = textEdit(tab, 100);
    m_kayno = shownEdit(tab);
    m_kayno->setEnabled(false);
    m_kayno->setMaximumWidth(110);

    addField(form, QStringLiteral(" Fiş Numarası"), m_fisno);
    addField(form, QStringLiteral(" Fiş Tarihi"), m_tarih);
    addField(form, QStringLiteral(" Muayene K. Belge Tar."), m_mktar);
    addField(form, QStringLiteral(" Muayene K. Belge Say."), m_mksay);
    addField(form, QStringLiteral(" Dayandığı Belge Tarihi"), m_beltar);
    addField(form, QStringLiteral(" Dayandığı Belge Sayısı"), m_belsay);
    addField(form, QStringLiteral(" İşlem Türü"), m_tur);
    addField(form, QStringLiteral(" İşlem Çeşidi"), m_kind);
    right->addRow(QStringLiteral(" Nereden Geldiği"), counterpartRow);
    // The row widget holds the combo and the search button, but field() must return the combo
    // itself.
    m_fields.insert(QStringLiteral(" Nereden Geldiği"), m_counterpart);
    addField(right, QStringLiteral(" Geldiği Yer Adresi"), m_address);
    addField(right, QStringLiteral(" Şehir"), m_city);
    addField(right, QStringLiteral(" Harcama Birimi"), m_unit);
    addField(right, QStringLiteral(" Açıklama"), m_acik);
    addField(right, QStringLiteral(" Kayıt No"), m_kayno);

    // Enter and Tab order of the general tab. The event filter on each widget sends those keys to
    // focusNext.
    m_order = {m_tarih, m_mktar, m_mksay, m_beltar, m_belsay, m_kind, m_counterpart, m_unit, m_acik};
    for (QWidget* w : m_order)
        w->installEventFilter(this);

    // A new kind can switch the counterpart list between firms and units (kind 8), so the list is
    // refilled before the derived address fields are shown.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_logic.setKind(m_kind->itemData(i).toInt());
        fillCounterparts();
        showDerived();
    });
    // For kind 8 the counterpart is also the sending unit on the detail tab, so that combo is
    // synced. m_filling stops its handler from writing back into the header.
    connect(m_counterpart, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_logic.setCounterpart(m_counterpart->itemData(i));
        if (m_logic.counterpartIsUnit()) {
            m_filling = true;
            selectKey(m_sendingUnit, m_logic.header().value(QStringLiteral("GBKOD")));
            m_filling = false;
        }
        showDerived();
    });
    // setUnit may fill an empty control official and title from the unit, so both edits are
    // reloaded from the header.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_logic.setUnit(m_unit->itemData(i).toString());
        m_tkadsoy->setText(m_logic.header().text(QStringLiteral("TKADSOY")));
        m_tkgor->setText(m_logic.header().text(QStringLiteral("TKGOR")));
    });
}

void EntrySlipWindow::buildDetailTab(QWidget* tab)
{
    // Signatories and warehouse on the left, the inter-unit fields beside them.
    auto* layout = new QHBoxLayout(tab);
    auto* form = new QFormLayout;
    m_mkod = textEdit(tab, 6);
    m_mkod->setMaximumWidth(90);
    m_mname = shownEdit(tab);
    auto* accounting = new QWidget(tab);
    auto* accountingLayout = new QHBoxLayout(accounting);
    accountingLayout->setContentsMargins(0, 0, 0, 0);
    accountingLayout->addWidget(m_mkod);
    accountingLayout->addWidget(m_mname, 1);
    form->addRow(QStringLiteral(" Muhasebe Kodu / Adı"), accounting);
    m_fields.insert(QStringLiteral(" Muhasebe Kodu / Adı"), m_mkod);
    m_tkadsoy = textEdit(tab, 25);
    m_tkgor = textEdit(tab, 25);
    m_tesadsoy = textEdit(tab, 25);
    m_tesgor = textEdit(tab, 25);
    m_warehouse = new QComboBox(tab);
    addField(form, QStringLiteral(" Taşınır Kayıt Kont.Yet"), m_tkadsoy);
    addField(form, QStringLiteral(" Yetkili Görevi"), m_tkgor);
    addField(form, QStringLiteral(" Teslim Eden Adı Soyadı"), m_tesadsoy);
    addField(form, QStringLiteral(" Teslim Eden Görevi"), m_tesgor);
    addField(form, QStringLiteral(" Ambar"), m_warehouse);
    layout->addLayout(form, 1);

    auto* between = new QGroupBox(QStringLiteral("BİRİMLER ARASI İŞLEMLERDE"), tab);
    auto* betweenForm = new QFormLayout(between);
    m_sendingUnit = new QComboBox(between);
    m_sendingWarehouse = new QComboBox(between);
    m_gmkod = shownEdit(between);
    addField(betweenForm, QStringLiteral(" Gönderen Harcama Birimi"), m_sendingUnit);
    addField(betweenForm, QStringLiteral(" Gönderen Taşınır Ambarı"), m_sendingWarehouse);
    addField(betweenForm, QStringLiteral(" Gönderen Muhasebe Birimi"), m_gmkod);
    layout->addWidget(between, 1, Qt::AlignTop);

    for (QWidget* w : QList<QWidget*>{m_mkod, m_tkadsoy, m_tkgor, m_tesadsoy, m_tesgor, m_warehouse, m_sendingUnit,
                                      m_sendingWarehouse})
        w->installEventFilter(this);

    // textEdited fires only for user typing, not for setText in showHeader. The accounting name
    // therefore follows each keystroke without echoing loads.
    connect(m_mkod, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic.header().set(QStringLiteral("MKOD"), text);
        m_mname->setText(m_logic.accountingUnitName());
    });
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            m_logic.header().set(QStringLiteral("AKOD"), m_warehouse->itemData(i));
    });
    // Mirror of the counterpart handler: for kind 8, a new sending unit also selects the matching
    // counterpart.
    connect(m_sendingUnit, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_logic.header().set(QStringLiteral("GBKOD"), m_sendingUnit->itemData(i));
        if (m_logic.counterpartIsUnit()) {
            m_filling = true;
            selectKey(m_counterpart, m_logic.counterpart());
            m_filling = false;
        }
    });
    connect(m_sendingWarehouse, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            m_logic.header().set(QStringLiteral("GAKOD"), m_sendingWarehouse->itemData(i));
    });
}

QWidget* EntrySlipWindow::field(const QString& caption) const
{
    return m_fields.value(caption);
}

QString EntrySlipWindow::totalText(const QString& caption) const
{
    const QLabel* label = m_totals.value(caption);
    return label ? label->text() : QString();
}

// An empty function disables the import action, and importRequest then returns at once.
void EntrySlipWindow::setRequestFinder(std::function<int()> finder)
{
    m_requestFinder = std::move(finder);
    m_import->setEnabled(bool(m_requestFinder));
}

void EntrySlipWindow::setUnusedNumberPicker(std::function<int()> picker)
{
    m_unusedPicker = std::move(picker);
    m_unused->setEnabled(bool(m_unusedPicker));
}

// Created on first use and reused by later searches.
FirmSearchDialog& EntrySlipWindow::firmSearch()
{
    if (!m_firmSearchDialog)
        m_firmSearchDialog = std::make_unique<FirmSearchDialog>(m_session, this);
    return *m_firmSearchDialog;
}

FirmCardDialog& EntrySlipWindow::firmCard()
{
    if (!m_firmCard)
        m_firmCard = std::make_unique<FirmCardDialog>(m_session, this);
    return *m_firmCard;
}

// Same guard as the search button: for kind 8 the counterpart list holds units, so a firm may not
// be chosen.
void EntrySlipWindow::searchFirm()
{
    // Goods received from another unit name the unit, not a firm.
    if (m_logic.counterpartIsUnit())
        return;
    if (const int fkod = firmSearch().pick())
        takeFirm(fkod);
}

void EntrySlipWindow::addFirm()
{
    if (m_logic.counterpartIsUnit())
        return;
    if (const int fkod = firmCard().run())
        takeFirm(fkod);
}

// The firm list is reloaded before the choice, so a newly added firm is in the combo that
// fillCounterparts rebuilds. A reload error is shown, but the choice still goes ahead.
void EntrySlipWindow::takeFirm(int fkod)
{
    if (DbError e = m_logic.reloadFirms())
        m_session.messages().show(e.text());
    m_logic.setCounterpart(fkod);
    fillCounterparts();
    showDerived();
}

// The result is m_result, which prepare resets to 0; save and print set it to the record number.
int EntrySlipWindow::run(int mode, int kayno)
{
    prepare(mode, kayno);
    exec();
    return m_result;
}

// Per-run state is cleared, and m_checkedRow = -1 makes the first edit of any row check custody
// again.
void EntrySlipWindow::prepare(int mode, int kayno)
{
    m_result = 0;
    m_printed = false;
    m_checkedRow = -1;
    // A preparation error is shown, and the window still opens with whatever the logic holds.
    if (DbError e = m_logic.prepare(mode, kayno))
        m_session.messages().show(e.text());
    fillChoices();
    showHeader();
    m_unit->setEnabled(!m_logic.unitLocked());
    m_tabs->setCurrentIndex(0);
    m_model->refresh();
    showTotals();
    showLineNote();
    m_tarih->setFocus();
}

// Clearing and adding items emits currentIndexChanged, so all combos are filled under m_filling.
void EntrySlipWindow::fillChoices()
{
    m_filling = true;
    fillCombo(m_kind, m_logic.kinds);
    fillCombo(m_unit, m_logic.units);
    fillCombo(m_warehouse, m_logic.warehouses);
    fillCombo(m_sendingUnit, m_logic.units);
    fillCombo(m_sendingWarehouse, m_logic.warehouses);
    QStringList measures;
    for (const EntrySlipLogic::Choice& c : m_logic.measures)
        measures << c.name;
    m_grid->setMeasures(measures);
    m_filling = false;
}

// The caller's flag is saved and restored because showHeader calls this while already filling.
// Setting it to false here would let its later selectKey calls write back into the header.
void EntrySlipWindow::fillCounterparts()
{
    const bool filling = m_filling;
    m_filling = true;
    fillCombo(m_counterpart, m_logic.counterparts());
    selectKey(m_counterpart, m_logic.counterpart());
    m_filling = filling;
}

void EntrySlipWindow::showHeader()
{
    const SlipHeader& h = m_logic.header();
    m_filling = true;
    // A slip without a number yet (fisno 0) shows an empty field.
    m_fisno->setText(h.fisno() > 0 ? QString::number(h.fisno()) : QString());
    m_tarih->setValue(h.value(QStringLiteral("TARIH")));
    m_mktar->setValue(h.value(QStringLiteral("MKTAR")));
    m_mksay->setText(h.text(QStringLiteral("MKSAY")));
    m_beltar->setValue(h.value(QStringLiteral("BELTAR")));
    m_belsay->setText(h.text(QStringLiteral("BELSAY")));
    // The stored type "G" is shown as the entry slip text; any other value is shown as stored.
    m_tur->setText(h.tur() == QLatin1String("G") ? EntrySlipLogic::kindText() : h.tur());
    selectKey(m_kind, h.value(QStringLiteral("CESKOD")));
    fillCounterparts();
    selectKey(m_unit, h.value(QStringLiteral("BKOD")));
    m_acik->setText(h.acik());
    m_kayno->setText(QString::number(h.kayno()));
    m_mkod->setText(h.text(QStringLiteral("MKOD")));
    m_tkadsoy->setText(h.text(QStringLiteral("TKADSOY")));
    m_tkgor->setText(h.text(QStringLiteral("TKGOR")));
    m_tesadsoy->setText(h.text(QStringLiteral("TESADSOY")));
    m_tesgor->setText(h.text(QStringLiteral("TESGOR")));
    selectKey(m_warehouse, h.value(QStringLiteral("AKOD")));
    selectKey(m_sendingUnit, h.value(QStringLiteral("GBKOD")));
    selectKey(m_sendingWarehouse, h.value(QStringLiteral("GAKOD")));
    m_gmkod->clear();
    m_filling = false;
    // Called after m_filling is cleared. The address, city and accounting name come from the
    // header, not from the combos.
    showDerived();
}

void EntrySlipWindow::showDerived()
{
    m_address->setText(m_logic.firmAddress());
    m_city->setText(m_logic.firmCity());
    m_mname->setText(m_logic.accountingUnitName());
}

// All five keys were inserted by the constructor, so value() never returns null here.
void EntrySlipWindow::showTotals()
{
    const SlipTotals& t = m_logic.store().totals;
    m_totals.value(QStringLiteral("Toplam Tutar"))->setText(TurkishFormat::money(t.goods));
    m_totals.value(QStringLiteral("Kdv Tut"))->setText(TurkishFormat::money(t.vat));
    m_totals.value(QStringLiteral("Ara Toplam"))->setText(TurkishFormat::money(t.subtotal));
    m_totals.value(QStringLiteral("İskonto"))->setText(TurkishFormat::money(t.discount));
    m_totals.value(QStringLiteral("Genel Toplam"))->setText(TurkishFormat::money(t.general));
}

// The note edit is enabled only on a line with an item code, the same condition editingFinished
// checks before it calls setNote.
void EntrySlipWindow::showLineNote()
{
    const int row = m_grid->currentIndex().row();
    const bool line = row >= 0 && row < m_logic.lines().size();
    m_lineNote->setText(line ? m_logic.lines().at(row).acik : QString());
    m_lineNote->setEnabled(line && !m_logic.lines().at(row).heskod.isEmpty());
}

// Copies only text and date edits. Combo fields were already written on change, and MKOD, also
// written on each edit, is written again here.
void EntrySlipWindow::fromFields()
{
    SlipHeader& h = m_logic.header();
    h.set(QStringLiteral("TARIH"), m_tarih->value());
    h.set(QStringLiteral("MKTAR"), m_mktar->value());
    h.set(QStringLiteral("MKSAY"), m_mksay->text());
    h.set(QStringLiteral("BELTAR"), m_beltar->value());
    h.set(QStringLiteral("BELSAY"), m_belsay->text());
    h.set(QStringLiteral("ACIK"), m_acik->text());
    h.set(QStringLiteral("MKOD"), m_mkod->text());
    h.set(QStringLiteral("TKADSOY"), m_tkadsoy->text());
    h.set(QStringLiteral("TKGOR"), m_tkgor->text());
    h.set(QStringLiteral("TESADSOY"), m_tesadsoy->text());
    h.set(QStringLiteral("TESGOR"), m_tesgor->text());
}

// Return, Enter and Tab, without modifiers or with only the keypad modifier, move forward; Backtab
// moves back. Both are consumed, so the watched widget never gets the key.
bool EntrySlipWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        const bool forward =
            plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab);
        const bool backward = key->key() == Qt::Key_Backtab;
        if (forward || backward) {
            auto* w = static_cast<QWidget*>(watched);
            // The filter sees the key before the date field does.
            if (auto* date = qobject_cast<DateField*>(w); date && !date->accept())
                return true;
            if (w == m_acik && forward) {
                // Enter in the explanation brings the totals up to date.
                fromFields();
                m_logic.recomputeTotals();
                showTotals();
            }
            focusNext(w, forward);
            return true;
        }
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}

bool EntrySlipWindow::datesAccepted()
{
    return DateField::acceptAll({m_tarih, m_mktar, m_beltar});
}

// The general tab order is used if it holds the widget, otherwise the detail tab order; a widget
// in neither is ignored. Disabled widgets are skipped: with the unit locked, forward from
// m_counterpart lands on m_acik. Forward past the last enabled widget enters the grid, and
// backward past the first does nothing.
void EntrySlipWindow::focusNext(QWidget* from, bool forward)
{
    static const int none = -1;
    QList<QWidget*> order = m_order;
    if (!order.contains(from))
        order = {m_mkod, m_tkadsoy, m_tkgor, m_tesadsoy, m_tesgor, m_warehouse, m_sendingUnit, m_sendingWarehouse};
    int i = int(order.indexOf(from));
    if (i == none)
        return;
    for (i += forward ? 1 : -1; i >= 0 && i < order.size(); i += forward ? 1 : -1) {
        if (order.at(i)->isEnabled()) {
            order.at(i)->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(order.at(i)))
                edit->selectAll();
            return;
        }
    }
    if (forward)
        enterGrid();
}

// An empty grid gets a first line; otherwise row 0 is chosen when no cell is current.
void EntrySlipWindow::enterGrid()
{
    if (m_model->rowCount() == 0)
        newLine();
    else if (!m_grid->currentIndex().isValid())
        m_grid->goTo(0);
    m_grid->setFocus();
}

// A trailing line with no code is reused, so repeated requests never pile up empty lines.
void EntrySlipWindow::newLine()
{
    const int last = m_model->rowCount() - 1;
    if (last >= 0 && m_logic.lines().at(last).heskod.isEmpty()) {
        m_grid->goTo(last);
    } else {
        const int row = m_model->appendLine();
        m_grid->goTo(row);
    }
    m_grid->setFocus();
}

// Leaving any row clears the cached custody check, so returning to the same row checks again.
void EntrySlipWindow::lineLeft(int row)
{
    m_checkedRow = -1;
    if (row < 0 || row >= m_logic.lines().size())
        return;
    const SlipLine& line = m_logic.lines().at(row);
    if (!line.stored && line.heskod.isEmpty()) {
        // A new line left without a code is not a line.
        m_model->dropLine(row);
    } else {
        const qsizetype before = m_logic.lines().size();
        // leaveLine may remove rows, and a changed line count needs a full model refresh instead
        // of a single-row update.
        m_logic.leaveLine(row);
        // A line another workstation deleted meanwhile is dropped.
        if (m_logic.lines().size() != before)
            m_model->refresh();
        else
            m_model->lineChanged(row);
    }
    showTotals();
}

// Only the row that passed last is cached, so edits within one row ask the logic, and show any
// refusal message, once.
bool EntrySlipWindow::mayEdit(int row)
{
    if (row == m_checkedRow)
        return true;
    if (!m_logic.mayEdit(row))
        return false;
    m_checkedRow = row;
    return true;
}

// abandonEditing returns the text being typed, which filters the picker. Without it, the line's
// current code is used. After a code is taken, focus moves to the next cell.
void EntrySlipWindow::pickCode()
{
    QString text = m_grid->abandonEditing();
    if (m_model->rowCount() == 0 || !m_grid->currentIndex().isValid())
        enterGrid();
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return;
    if (text.isEmpty())
        text = m_logic.lines().at(row).heskod;
    pickFor(row, text);
    m_grid->goTo(row);
    if (!m_logic.lines().at(row).heskod.isEmpty())
        m_grid->advance(true);
    m_grid->setFocus();
}

// Also reached from the model's pickerRequested signal, with the row and its typed text.
void EntrySlipWindow::pickFor(int row, const QString& text)
{
    if (row < 0 || row >= m_logic.lines().size() || !mayEdit(row))
        return;
    if (!m_picker)
        m_picker = std::make_unique<ItemCodePickerDialog>(m_session, this);
    if (!m_picker->pick(text))
        return;
    m_logic.takeCode(row, m_picker->code());
    m_model->lineChanged(row);
    showLineNote();
}

void EntrySlipWindow::deleteLine()
{
    m_grid->abandonEditing();
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_logic.lines().size())
        return;
    // A new line with no code exists only in the model and is simply dropped. Other lines go
    // through the logic, which refuses an item in custody, and a refused line leaves the model
    // unchanged.
    if (!m_logic.lines().at(row).stored && m_logic.lines().at(row).heskod.isEmpty()) {
        m_model->dropLine(row);
    } else if (m_logic.deleteLine(row)) {
        m_model->refresh();
    }
    m_grid->goTo(std::min(row, m_model->rowCount() - 1));
    showTotals();
    showLineNote();
}

void EntrySlipWindow::importRequest()
{
    if (!m_requestFinder)
        return;
    // The pending cell and header edits are committed first, because the logic checks the total
    // and writes the request into the header. showHeader then shows what came over.
    m_grid->commitEditing();
    fromFields();
    m_logic.importRequest(m_requestFinder);
    showHeader();
    m_model->refresh();
    showTotals();
    m_grid->goTo(m_model->rowCount() - 1);
}

// The picker returns 0 or less for no choice. A number is placed only if the row exists, its
// registry cell is editable and the row passes the custody check; a refused number leaves the line
// unchanged.
void EntrySlipWindow::takeUnusedNumber()
{
    if (!m_unusedPicker)
        return;
    m_grid->abandonEditing();
    const int row = m_grid->currentIndex().row();
    const int sicil = m_unusedPicker();
    if (sicil <= 0 || row < 0 || row >= m_logic.lines().size() || !m_logic.registryEditable(row) || !mayEdit(row))
        return;
    if (m_logic.typeRegistryNumber(row, sicil))
        m_model->lineChanged(row);
    m_grid->goTo(row, EntrySlipLineModel::Registry);
    m_grid->setFocus();
}

// The record number is read before save runs and becomes the run() result when save succeeds.
void EntrySlipWindow::save()
{
    m_grid->commitEditing();
    if (!datesAccepted())
        return;
    fromFields();
    const int kayno = m_logic.header().kayno();
    BusyCursor busy;
    if (m_logic.save()) {
        m_result = kayno;
        m_printed = false;
        closeWith(1);
        return;
    }
    // Rows another workstation changed meanwhile show what is stored.
    const QModelIndex current = m_grid->currentIndex();
    showHeader();
    m_model->refresh();
    m_grid->goTo(current.row(), current.column());
    showTotals();
}

void EntrySlipWindow::cancel()
{
    m_grid->abandonEditing();
    m_logic.cancel();
    m_result = 0;
    m_printed = false;
    closeWith(0);
}

// Printing does not close the window. m_printed makes a later close end with code 1, and the
// result is the record number after printing.
void EntrySlipWindow::print()
{
    m_grid->commitEditing();
    if (!datesAccepted())
        return;
    fromFields();
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    if (m_previewHandler)
        output.setPreviewHandler(m_previewHandler);
    if (m_logic.print(output)) {
        m_printed = true;
        m_result = m_logic.header().kayno();
    }
    const QModelIndex current = m_grid->currentIndex();
    showHeader();
    m_model->refresh();
    m_grid->goTo(current.row(), current.column());
    showTotals();
}

// After a print, the close button ends the dialog through closeWith(1). While that runs,
// m_closingAfterPrint sends any nested close event to the base class.
void EntrySlipWindow::closeEvent(QCloseEvent* event)
{
    if (m_printed && !m_closingAfterPrint) {
        // After a print the close button closes; the printed slip stays in the open transaction.
        m_closingAfterPrint = true;
        m_grid->abandonEditing();
        closeWith(1);
        m_closingAfterPrint = false;
        event->accept();
        return;
    }
    ButtonCloseDialog::closeEvent(event);
}
