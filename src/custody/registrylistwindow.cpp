/*
 * Builds the registry list window around a RegistryListLogic that does all reading: each filter
 * combo passes its choice to the logic and rereads the rows. The models get the addresses of the
 * logic's row and custody lists, so after every logic read the window reloads the models before it
 * touches the selection. The current row drives the custody panel, a stacked widget whose page the
 * logic's panel() picks. Buttons and grid context menus lead to printing, export, searching and
 * the numbering corrections, each of which refreshes and reselects as needed. m_filling keeps the
 * combos quiet while fill() rebuilds their items.
 */
#include "custody/registrylistwindow.h"

#include "custody/itemcodechangedialog.h"
#include "custody/registrycorrections.h"
#include "custody/registrydetailprintout.h"
#include "custody/registrylistprintout.h"
#include "custody/unusedregistrynumbersdialog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "slips/durablecodepickerdialog.h"
#include "slips/entryslipviewdialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// Page indexes of m_panel, in the order the constructor adds the pages. showCustody maps
// RegistryListLogic::Panel onto them, and panelPage() returns them unchanged (0 to 4).
enum Page { NoPage, VehicleFields, VehicleGrid, FixtureFields, FixtureGrid };

// These captions are also the keys of m_vehicleFields and m_fixtureFields. showCustody and
// panelField look the edits up by these exact texts, so a caption that differs from the texts used
// there leaves its edit untouched.
const QStringList kVehicleFieldCaptions{QStringLiteral("Markası"),        QStringLiteral("Modeli"),
                                        QStringLiteral("Şasi No"),        QStringLiteral("Motor No"),
                                        QStringLiteral("Plaka No"),       QStringLiteral("Özelliği"),
                                        QStringLiteral("Fiş Nosu"),       QStringLiteral("Fiş Tarihi"),
                                        QStringLiteral("Kime Verildiği"), QStringLiteral("Verildiği Birim")};
const QStringList kFixtureFieldCaptions{QStringLiteral("Özelliği"), QStringLiteral("Fiş Nosu"),
                                        QStringLiteral("Fiş Tarihi"), QStringLiteral("Kime Verildiği"),
                                        QStringLiteral("Verildiği Birim")};

// Used by the list grid and by both custody grids, so that quantities read alike everywhere.
QVariant quantityText(Currency value)
{
    return TurkishFormat::general(value);
}

// Puts content into a titled group box owned by parent; the layout reparents content into the
// group.
QGroupBox* box(const QString& title, QWidget* content, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

RegistryListWindow::RegistryListWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::CommitUnlessReportShown, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMSICLIST"));
    setWindowTitle(RegistryListLogic::caption);
    resize(1180, 660);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QGridLayout;
    // The position in this list is the grid column of each filter and the case in the switch
    // below: 0 kind, 1 unit, 2 name, 3 code, 4 usage, and anything after that is the sort order.
    // The unit, name and code combos start empty; fill() gives them their items.
    const QList<std::pair<QString, QStringList>> choices = {
        {QStringLiteral("Zimmet Türü"), RegistryListLogic::kinds()},
        {QStringLiteral("Harcama Birimi"), {}},
        {QStringLiteral("Taşınır Adı"), {}},
        {QStringLiteral("Hesap Kodu"), {}},
        {QStringLiteral("Kullanım Durumu"), RegistryListLogic::usages()},
        {QStringLiteral("Sırala"), RegistryListLogic::orders()},
    };
    for (int column = 0; column < choices.size(); ++column) {
        const auto& [caption, items] = choices.at(column);
        auto* combo = new QComboBox(this);
        // The caption is both the object name and the m_filters key, and fill() and filter() look
        // combos up by it.
        combo->setObjectName(caption);
        combo->addItems(items);
        filters->addWidget(new QLabel(caption, this), 0, column);
        filters->addWidget(combo, 1, column);
        m_filters.insert(caption, combo);
        // Kind, usage and order pass the index, because their items are the fixed lists of
        // RegistryListLogic. Unit, name and code pass the text, because their items are the
        // choices read by load().
        connect(combo, &QComboBox::currentIndexChanged, this, [this, column, combo](int index) {
            // While fill() clears and refills the combos, m_filling keeps each change from
            // reaching the logic and triggering a refresh. Index -1 comes from a cleared combo.
            if (m_filling || index < 0)
                return;
            const QString text = combo->currentText();
            switch (column) {
            case 0:
                m_logic.chooseKind(index);
                break;
            case 1:
                m_logic.chooseUnit(text);
                break;
            case 2:
                m_logic.chooseName(text);
                break;
            case 3:
                m_logic.chooseCode(text);
                break;
            case 4:
                m_logic.chooseUsage(index);
                break;
            default:
                m_logic.chooseOrder(index);
                break;
            }
            // Every filter change rereads the rows at once.
            refresh();
        });
    }
    // The name filter gets the spare width of the filter row.
    m_filters.value(QStringLiteral("Taşınır Adı"))->setMinimumWidth(240);
    filters->setColumnStretch(2, 1);
    layout->addLayout(filters);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(RegistryListLogic::gridTitle, this));
    // The quantity column shows the remaining quantity, not the quantity entered.
    m_model = new RowTableModel<RegistryRow>(
        {{QStringLiteral("Sicil No"), [](const RegistryRow& r) { return r.sicil; }, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Kodu"), [](const RegistryRow& r) { return r.code; }},
         {QStringLiteral("Taşınır Adı"), [](const RegistryRow& r) { return r.name; }},
         {QStringLiteral("Ölçü"), [](const RegistryRow& r) { return r.measure; }},
         {QStringLiteral("Miktarı"), [](const RegistryRow& r) { return quantityText(r.remaining); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Fiyatı"), [](const RegistryRow& r) { return TurkishFormat::money(r.price); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("G.Fiş No"), [](const RegistryRow& r) { return r.fisno; }, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Harcama Birimi"), [](const RegistryRow& r) { return r.unitName; }},
         {QStringLiteral("Ambar"), [](const RegistryRow& r) { return r.warehouseName; }}},
        this);
    // The model holds the address of the logic's row list, so it only shows new rows after
    // reload(), which refresh() calls after m_logic.refresh().
    m_model->setSource(&m_logic.rows());
    m_model->setToolTip(QStringLiteral("Fiş Detayı İçin Çift Tıklayınız..."));
    m_grid = makeListGrid(m_model, this);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->hide();
    // One width per model column, in the same order; sample texts size the numeric and code
    // columns.
    setColumnWidths(m_grid,
                    {ColumnWidth::fits("9999999"), ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::chars(34),
                     ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"), ColumnWidth::fits("9.999.999,99"),
                     ColumnWidth::fits("99999"), ColumnWidth::chars(22), ColumnWidth::chars(18)});
    // The menu itself is built by the customContextMenuRequested handler near the end of the
    // constructor.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(m_grid, 1);
    middle->addLayout(left, 3);

    // The custody panel: the records of the current number as fields or as a grid.
    m_panel = new QStackedWidget(this);
    // Page 0 (NoPage) is an empty widget for rows that get no custody panel. The four pages after
    // it must be added in the order of enum Page.
    m_panel->addWidget(new QWidget(m_panel));
    m_panel->addWidget(box(QStringLiteral("Taşıt / İş Makinesi Özellikleri"),
                           makeFields(kVehicleFieldCaptions, &m_vehicleFields), m_panel));
    auto fisnoText = [](const CustodyRecord& c) { return c.fisno; };
    auto dateText = [](const CustodyRecord& c) { return TurkishFormat::date(c.date); };
    m_vehicleModel = new RowTableModel<CustodyRecord>(
        {{QStringLiteral("Verildiği Birim"), [](const CustodyRecord& c) { return c.unitText; }},
         {QStringLiteral("Kime Verildiği"), [](const CustodyRecord& c) { return c.personText; }},
         {QStringLiteral("Fiş Tarihi"), dateText},
         {QStringLiteral("No'su"), fisnoText, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Miktarı"), [](const CustodyRecord& c) { return quantityText(c.quantity); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Markası"), [](const CustodyRecord& c) { return c.make; }},
         {QStringLiteral("Modeli"), [](const CustodyRecord& c) { return c.model; }},
         {QStringLiteral("Plaka No"), [](const CustodyRecord& c) { return c.plate; }}},
        this);
    // Both custody models read the same custody list; showCustody reloads both, and only the page
    // that is shown matters.
    m_vehicleModel->setSource(&m_logic.custody());
    m_vehicleGrid = makeListGrid(m_vehicleModel, this);
    m_panel->addWidget(box(QStringLiteral("Taşıt Özellikleri"), m_vehicleGrid, m_panel));
    m_panel->addWidget(
        box(QStringLiteral("Demirbaş Özellikleri"), makeFields(kFixtureFieldCaptions, &m_fixtureFields), m_panel));
    m_fixtureModel = new RowTableModel<CustodyRecord>(
        {{QStringLiteral("Verildiği Birim"), [](const CustodyRecord& c) { return c.unitText; }},
         {QStringLiteral("Kime Verildiği"), [](const CustodyRecord& c) { return c.personText; }},
         {QStringLiteral("Fiş Tarihi"), dateText},
         {QStringLiteral("Fiş No'su"), fisnoText, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Miktarı"), [](const CustodyRecord& c) { return quantityText(c.quantity); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Özelliği"), [](const CustodyRecord& c) { return c.note; }}},
        this);
    m_fixtureModel->setSource(&m_logic.custody());
    m_fixtureGrid = makeListGrid(m_fixtureModel, this);
    m_panel->addWidget(box(QStringLiteral("Demirbaş Özellikleri"), m_fixtureGrid, m_panel));
    m_panel->setMinimumWidth(340);
    middle->addWidget(m_panel, 2);
    layout->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F3-Ara"), QKeySequence(Qt::Key_F3), [this] { search(); });
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        refresh();
    })->setToolTip(RefreshButton::toolTip());
    m_history = addButton(buttons, QStringLiteral("Kullanım Geçmişi"), {}, [this] { openHistory(); });
    m_history->setEnabled(false); // until the custody history is given
    addButton(buttons, QStringLiteral("Kullanılmayan Sicil No'lar"), {}, [this] { openUnused(); });
    auto* printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("Sicil Listesi"), this, [this] { printList(); });
    printMenu->addAction(QStringLiteral("Detay Liste"), this, [this] { printDetail(); });
    // The handler given here does nothing; the connect below opens the print menu just under the
    // button.
    QPushButton* print = addButton(buttons, QStringLiteral("Yazdır"), {}, [] {});
    connect(print, &QPushButton::clicked, this,
            [print, printMenu] { printMenu->exec(print->mapToGlobal(QPoint(0, print->height()))); });
    addButton(buttons, QStringLiteral("Excel'e Aktar"), {}, [this] { exportList(); });
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { exit(); });
    layout->addLayout(buttons);

    // Moving the current row rereads the custody panel.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCustody(); });
    // A slip viewer set through setSlipViewer takes precedence. Otherwise a single entry slip
    // dialog is created on first use and reused afterwards.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const RegistryRow* row = m_model->row(index.row());
        if (!row)
            return;
        if (m_slipViewer) {
            m_slipViewer(row->kayno);
        } else {
            if (!m_slipView)
                m_slipView = std::make_unique<EntrySlipViewDialog>(this->session(), this);
            m_slipView->showSlip(row->kayno);
        }
    });
    // A right click first makes the clicked cell current, so changeNumber and changeCode act on
    // that row. Only column 0 (number) and column 1 (code) have a menu; any other column shows
    // nothing.
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_grid->indexAt(pos);
        if (!index.isValid())
            return;
        m_grid->setCurrentIndex(index);
        QMenu menu(this);
        if (index.column() == 0) {
            menu.addAction(QStringLiteral("Sicil No Değiş"), this, [this] { changeNumber(); });
            menu.addAction(QStringLiteral("Sicil No Sırala"), this, [this] { renumber(); });
        } else if (index.column() == 1) {
            menu.addAction(QStringLiteral("Taşınır Kodu Değiş"), this, [this] { changeCode(); });
        } else {
            return;
        }
        menu.exec(m_grid->viewport()->mapToGlobal(pos));
    });
}

RegistryListWindow::~RegistryListWindow() = default;

// Adds one read-only line edit per caption to a form and registers it in fields under that
// caption.
QWidget* RegistryListWindow::makeFields(const QStringList& captions, QHash<QString, QLineEdit*>* fields)
{
    auto* widget = new QWidget(this);
    auto* form = new QFormLayout(widget);
    for (const QString& caption : captions) {
        auto* edit = new QLineEdit(widget);
        edit->setReadOnly(true);
        form->addRow(caption, edit);
        fields->insert(caption, edit);
    }
    return widget;
}

// The history button stays enabled only while an opener is set; passing an empty function disables
// it again.
void RegistryListWindow::setHistoryOpener(HistoryOpener opener)
{
    m_historyOpener = std::move(opener);
    m_history->setEnabled(bool(m_historyOpener));
}

QComboBox* RegistryListWindow::filter(const QString& caption) const
{
    return m_filters.value(caption);
}

// Created on first use and kept for later calls.
UnusedRegistryNumbersDialog& RegistryListWindow::unusedNumbers()
{
    if (!m_unused)
        m_unused = std::make_unique<UnusedRegistryNumbersDialog>(session(), this);
    return *m_unused;
}

ItemCodeChangeDialog& RegistryListWindow::codeChange()
{
    if (!m_codeChange)
        m_codeChange = std::make_unique<ItemCodeChangeDialog>(session(), this);
    return *m_codeChange;
}

// A load error is shown, but filling goes on with whatever choices the logic holds.
void RegistryListWindow::fill()
{
    showError(m_logic.load());
    m_filling = true;
    const auto reset = [this](const QString& caption, const QStringList& items, const QString& current) {
        QComboBox* combo = m_filters.value(caption);
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(qMax(0, combo->findText(current)));
    };
    // If the unit text (the bound user's unit) is not among the choices, it is appended so that
    // the combo can show it.
    QStringList units = m_logic.unitChoices();
    if (!units.contains(m_logic.unitText()))
        units << m_logic.unitText();
    reset(QStringLiteral("Harcama Birimi"), units, m_logic.unitText());
    m_filters.value(QStringLiteral("Harcama Birimi"))->setEnabled(!m_logic.unitLocked());
    // The name and code texts are read before their combos are cleared, so a choice that is still
    // offered survives the reload. A text that is gone gives findText -1, and qMax turns that into
    // item 0.
    const QString nameText = m_filters.value(QStringLiteral("Taşınır Adı"))->currentText();
    const QString codeText = m_filters.value(QStringLiteral("Hesap Kodu"))->currentText();
    reset(QStringLiteral("Taşınır Adı"), m_logic.nameChoices(), nameText);
    reset(QStringLiteral("Hesap Kodu"), m_logic.codeChoices(), codeText);
    // Because m_filling silenced the combo signals, the logic is told the resulting texts here
    // directly.
    m_logic.chooseName(m_filters.value(QStringLiteral("Taşınır Adı"))->currentText());
    m_logic.chooseCode(m_filters.value(QStringLiteral("Hesap Kodu"))->currentText());
    // One refresh after all filters are set, instead of one per combo.
    m_filling = false;
    refresh();
}

int RegistryListWindow::currentRow() const
{
    const int row = m_grid->currentIndex().row();
    // Returns -1 when nothing is current or the index lies outside the logic's rows, so callers
    // can index rows() with what they get.
    return row >= 0 && row < m_logic.rows().size() ? row : -1;
}

void RegistryListWindow::refresh()
{
    {
        // The busy cursor lasts only for the read and the model reload.
        BusyCursor busy;
        showError(m_logic.refresh());
        m_model->reload();
    }
    // Row 0 becomes current when there are rows. The explicit showCustody call covers an empty
    // list, and a current row that was already 0 and so fires no currentRowChanged.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    showCustody();
}

void RegistryListWindow::showCustody()
{
    // readCustody gets -1 when no row is current. Both custody models are reloaded from the list
    // it fills.
    showError(m_logic.readCustody(currentRow()));
    m_vehicleModel->reload();
    m_fixtureModel->reload();
    // The fields always show the first record, even when a grid page is the one shown. value(0)
    // gives a default-constructed record when the list is empty, and the person and unit texts are
    // cleared explicitly for that case.
    const CustodyRecord current = m_logic.custody().value(0);
    const auto set = [](QHash<QString, QLineEdit*>& fields, const QString& caption, const QString& text) {
        if (QLineEdit* e = fields.value(caption))
            e->setText(text);
    };
    // The four captions the two field pages share are set on both sets of edits.
    for (QHash<QString, QLineEdit*>* fields : {&m_vehicleFields, &m_fixtureFields}) {
        set(*fields, QStringLiteral("Fiş Nosu"), current.fisno > 0 ? QString::number(current.fisno) : QString());
        set(*fields, QStringLiteral("Fiş Tarihi"), TurkishFormat::date(current.date));
        set(*fields, QStringLiteral("Kime Verildiği"), m_logic.custody().isEmpty() ? QString() : current.personText);
        set(*fields, QStringLiteral("Verildiği Birim"), m_logic.custody().isEmpty() ? QString() : current.unitText);
    }
    set(m_vehicleFields, QStringLiteral("Markası"), current.make);
    set(m_vehicleFields, QStringLiteral("Modeli"), current.model);
    set(m_vehicleFields, QStringLiteral("Şasi No"), current.chassis);
    set(m_vehicleFields, QStringLiteral("Motor No"), current.engine);
    set(m_vehicleFields, QStringLiteral("Plaka No"), current.plate);
    set(m_vehicleFields, QStringLiteral("Özelliği"), current.other);
    set(m_fixtureFields, QStringLiteral("Özelliği"), current.note);
    switch (m_logic.panel()) {
    case RegistryListLogic::Panel::None:
        return m_panel->setCurrentIndex(NoPage);
    case RegistryListLogic::Panel::VehicleFields:
        return m_panel->setCurrentIndex(VehicleFields);
    case RegistryListLogic::Panel::VehicleGrid:
        return m_panel->setCurrentIndex(VehicleGrid);
    case RegistryListLogic::Panel::FixtureFields:
        return m_panel->setCurrentIndex(FixtureFields);
    case RegistryListLogic::Panel::FixtureGrid:
        return m_panel->setCurrentIndex(FixtureGrid);
    }
}

int RegistryListWindow::panelPage() const
{
    return m_panel->currentIndex();
}

QString RegistryListWindow::panelField(const QString& caption) const
{
    // Any page other than the vehicle fields reads the fixture edits, including the blank page and
    // the grid pages.
    const auto& fields = m_panel->currentIndex() == VehicleFields ? m_vehicleFields : m_fixtureFields;
    const QLineEdit* e = fields.value(caption);
    return e ? e->text() : QString();
}

void RegistryListWindow::goToNumber(int sicil)
{
    // The first row with that number is taken; a number that is not among the rows leaves the
    // selection unchanged.
    const int row = m_logic.rowOfNumber(sicil);
    if (row < 0)
        return;
    m_grid->selectRow(row);
    m_grid->scrollTo(m_model->index(row, 0));
}

void RegistryListWindow::search()
{
    QString code;
    // A code finder set through setCodeFinder takes precedence. Otherwise a picker dialog is
    // created once and reused, and a cancelled pick leaves the code empty.
    if (m_codeFinder) {
        code = m_codeFinder();
    } else {
        if (!m_finder)
            m_finder = std::make_unique<DurableCodePickerDialog>(session(), this);
        if (m_finder->pick())
            code = m_finder->code();
    }
    // An empty code, or one not among the rows, leaves the selection as it was. Otherwise the list
    // scrolls to the code column.
    const int row = code.isEmpty() ? -1 : m_logic.rowOfCode(code);
    if (row >= 0) {
        m_grid->selectRow(row);
        m_grid->scrollTo(m_model->index(row, 1));
    }
}

void RegistryListWindow::openHistory()
{
    const int row = currentRow();
    if (row < 0 || !m_historyOpener)
        return;
    // The opener gets the row at the current index; nothing happens without a current row or an
    // opener.
    m_historyOpener(m_logic.rows().at(row));
}

void RegistryListWindow::openUnused()
{
    unusedNumbers().pick(); // the number chosen there is not used here
}

void RegistryListWindow::printList()
{
    printReport(RegistryListPrintout::definition(), m_logic.listRows());
}

void RegistryListWindow::printDetail()
{
    // readDetail gathers the custody records that detailRows() prints for each number; if it
    // fails, nothing prints.
    if (DbError e = m_logic.readDetail()) {
        showError(e);
        return;
    }
    // The detail definition is built from the logic and from today's date on the session clock.
    printReport(RegistryDetailPrintout::definition(m_logic, session().clock().today()), m_logic.detailRows());
}

QString RegistryListWindow::exportList()
{
    // QTemporaryFile replaces XXXXXX with a unique part. With autoRemove off, the file outlives
    // this object so it can be opened or renamed later.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("ZemuSicil-XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open()) {
        session().messages().show(file.errorString());
        return {};
    }
    const QString path = file.fileName();
    // The file is closed before writeWorkbook writes to the same path.
    file.close();
    QString error;
    if (!m_logic.writeWorkbook(path, &error)) {
        session().messages().show(error);
        return {};
    }
    // The opener set for tests takes precedence over the desktop. When the opener succeeds, the
    // temporary path is returned and the file stays in place.
    const GridExport::Opener opener = m_exportOpener ? m_exportOpener : &GridExport::openWithDesktop;
    if (opener(path))
        return path;
    // If the workbook cannot be opened, the user is asked where to save it; cancelling deletes the
    // temporary file and returns empty.
    const QString target = session().messages().saveFileName(GridExport::saveCaption, QStringLiteral("ZemuExcel.xlsx"),
                                                             GridExport::saveFilter);
    if (target.isEmpty()) {
        QFile::remove(path);
        return {};
    }
    // An existing target is removed first, because QFile::rename does not overwrite. If the rename
    // still fails, the temporary path is returned, since the workbook is still there.
    QFile::remove(target);
    if (!QFile::rename(path, target))
        return path;
    return target;
}

void RegistryListWindow::renumber()
{
    // The rows are passed in the order they are listed, together with the sort order chosen. The
    // list refreshes only when the renumbering reports success.
    if (RegistryCorrections(session()).renumber(m_logic.rows(), m_logic.filter().order))
        refresh();
}

void RegistryListWindow::changeNumber()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A result of 0 or less means nothing changed. Otherwise the list is reread and the row is
    // found again by its new number.
    const int sicil = RegistryCorrections(session()).changeNumber(m_logic.rows().at(row).sicil);
    if (sicil <= 0)
        return;
    refresh();
    goToNumber(sicil);
}

void RegistryListWindow::changeCode()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The row is copied because refresh() replaces the logic's rows, and r.sicil is still needed
    // afterwards to find the row again.
    const RegistryRow r = m_logic.rows().at(row);
    const QString code = codeChange().ask(r.code, r.name);
    if (code.isEmpty())
        return;
    if (RegistryCorrections(session()).changeCode(r.sicil, r.code, code)) {
        refresh();
        goToNumber(r.sicil);
    }
}

void RegistryListWindow::exit()
{
    // Pending work is committed before closing. A commit error is shown, but the window closes
    // anyway.
    if (session().dm().inTransaction())
        showError(session().dm().commit());
    closeWith(0);
}
