#include "custody/custodydocumentwindow.h"

#include "custody/earliercustodydialog.h"
#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/datefield.h"
#include "platform/ui/linegridmodel.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Grid column order; it must match the order of the entries lineColumns returns, since pickItem
// and save address cells by these indexes.
enum Column { Code, Registry, Name, Quantity, Features };

// Header text fields: the caption, which is also the key in m_fields, and the CustodyHeader member
// that showHeader and fromHeader copy to and from.
const QList<std::pair<const char*, QString CustodyHeader::*>> kPeople = {
    {"T.C.Kimlik Numarası", &CustodyHeader::tckno}, {"Taşınır Kayıt Kont.Yet", &CustodyHeader::tkadsoy},
    {"Yetkili Görevi", &CustodyHeader::tkgor},      {"Teslim Alan Adı Soyadı", &CustodyHeader::vadsoy},
    {"Teslim Alan Görevi", &CustodyHeader::vgor},   {"Fiş Açıklama", &CustodyHeader::acik}};
// Maximum lengths for the kPeople fields, matched to them by position only; the captions here are
// never read, so both lists must keep the same order.
const QList<std::pair<const char*, int>> kLengths = {{"T.C.Kimlik Numarası", 15}, {"Taşınır Kayıt Kont.Yet", 25},
                                                     {"Yetkili Görevi", 25},      {"Teslim Alan Adı Soyadı", 25},
                                                     {"Teslim Alan Görevi", 25},  {"Fiş Açıklama", 100}};

const QList<std::tuple<const char*, QString CustodyLine::*, int>> kVehicle = {
    {"Markası", &CustodyLine::marka, 40},  {"Modeli", &CustodyLine::model, 10},
    {"Şese No", &CustodyLine::sase, 20},   {"Motor No", &CustodyLine::motor, 20},
    {"Plaka No", &CustodyLine::plaka, 10}, {"Diğer Özellikler", &CustodyLine::diger, 50}};

} // namespace

CustodyDocumentWindow::CustodyDocumentWindow(Session& session, const QString& tur, PrinterDialog& printerDialog,
                                             QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_printerDialog(printerDialog), m_logic(session, tur)
{
    const bool vehicle = m_logic.vehicle();
    setObjectName(vehicle ? QStringLiteral("TFRMTASBIL") : QStringLiteral("TFRMDEMBIL"));
    setWindowTitle(vehicle ? QStringLiteral("TAŞIT, İŞ MAKİNESİ ZİMMET İŞLEMLERİ")
                           : QStringLiteral("DEMİRBAŞ ZİMMET İŞLEMLERİ"));
    build();
}

CustodyDocumentWindow::~CustodyDocumentWindow() = default;

void CustodyDocumentWindow::build()
{
    resize(1060, 700);
    const bool vehicle = m_logic.vehicle();
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(
        vehicle ? QStringLiteral("TAŞIT, İŞ MAKİNESİ ZİMMET FİŞİ") : QStringLiteral("DEMİRBAŞ ZİMMET FİŞİ"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);
    // Every field is recorded by caption in m_fields; showHeader, fromHeader, showVehicle and
    // fromLines find widgets through these captions and cast them, so a caption must stay unique
    // and keep its widget type.
    const auto add = [this](QFormLayout* form, const QString& caption, QWidget* w) {
        m_fields.insert(caption, w);
        form->addRow(caption, w);
    };
    m_fisno = new QLineEdit(this);
    m_fisno->setReadOnly(true);
    add(left, QStringLiteral("Fiş Numarası"), m_fisno);
    m_date = new DateField(m_session.messages(), DateField::Need::Required, this);
    add(left, QStringLiteral("Fiş Tarihi"), m_date);
    auto* kind =
        new QLineEdit(vehicle ? QStringLiteral("Taşıt, İş Makinesi") : QStringLiteral("Demirbaş, Makine"), this);
    kind->setReadOnly(true);
    add(left, QStringLiteral("İşlem Türü"), kind);
    m_unit = new QComboBox(this);
    add(left, QStringLiteral("Harcama Birimi"), m_unit);
    m_subUnit = new QComboBox(this);
    // The add action sits in the combo's context menu and stays disabled until setSubUnitAdder
    // receives a callable.
    m_subUnit->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_addSubUnit = new QAction(QStringLiteral("Şube/ Detay Ekle"), m_subUnit);
    m_addSubUnit->setEnabled(false);
    connect(m_addSubUnit, &QAction::triggered, this, &CustodyDocumentWindow::addSubUnit);
    m_subUnit->addAction(m_addSubUnit);
    add(left, QStringLiteral("Nereye Verildiği"), m_subUnit);
    // The six kPeople fields all go into the right column, each limited to its kLengths entry.
    for (int i = 0; i < kPeople.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(kLengths.at(i).second);
        add(i < 3 ? right : right, QString::fromUtf8(kPeople.at(i).first), edit);
    }
    // This also fires when fillUnits clears and refills the combo and when showHeader selects the
    // unit; m_filling and a negative index stop those cases. A user's choice first saves the
    // edited header fields, because setUnit changes the document's control officer and sub-unit
    // and showHeader then rewrites every header widget.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        fromHeader();
        m_logic.setUnit(m_unit->itemData(index).toString());
        showHeader();
    });

    if (!vehicle) {
        auto* box = new QGroupBox(QStringLiteral("ZİMMET EDİLEN DEMİRBAŞ LİSTESİ"), this);
        auto* boxLayout = new QVBoxLayout(box);
        m_keptNumber = new QLabel(box);
        boxLayout->addWidget(m_keptNumber);
        // The model asks the logic for its row count each time, so after refresh it reflects
        // appends and removals.
        m_model = new LineGridModel([this] { return int(m_logic.lines().size()); }, lineColumns(), this);
        m_grid = new QTableView(box);
        m_grid->setModel(m_model);
        m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        setColumnWidths(m_grid, {ColumnWidth::fits("255.01.01.01.01.01"), ColumnWidth::fits("0000000"),
                                 ColumnWidth::chars(50), ColumnWidth::fits("0.000,00"), ColumnWidth::chars(40)});
        boxLayout->addWidget(m_grid, 1);
        // Shows the current line's previous registry number; it is blank when that number is 0 or
        // no line is current, because value returns a default line.
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
            const CustodyLine l = m_logic.lines().value(i.row());
            m_keptNumber->setText(l.esicil > 0 ? QStringLiteral("Önceki Sicil No: %1").arg(l.esicil) : QString());
        });
        auto* lineButtons = new QHBoxLayout;
        addButton(lineButtons, QStringLiteral("F3-Taşınır Seç"), QKeySequence(Qt::Key_F3), [this] { pickItem(); });
        // fromLines does nothing for durables; the new row is selected in its code column so it
        // can be typed into.
        addButton(lineButtons, QStringLiteral("Satır Ekle"), {}, [this] {
            fromLines();
            m_logic.appendLine();
            showLines();
            m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, Code));
        });
        // Removes the line directly from the logic's list; the model is refreshed afterwards so
        // its row count matches again.
        addButton(lineButtons, QStringLiteral("Satır Sil"), {}, [this] {
            const int row = currentRow();
            if (row < 0)
                return;
            fromLines();
            m_logic.lines().removeAt(row);
            showLines();
        });
        lineButtons->addStretch();
        boxLayout->addLayout(lineButtons);
        layout->addWidget(box, 1);
    } else {
        auto* box = new QGroupBox(QStringLiteral("TAŞIT, İŞ MAKİNESİ"), this);
        auto* form = new QFormLayout(box);
        auto* codeRow = new QHBoxLayout;
        auto* code = new QLineEdit(box);
        m_fields.insert(QStringLiteral("Taşınır Kodu"), code);
        codeRow->addWidget(code, 1);
        addButton(codeRow, QStringLiteral("F3-..."), QKeySequence(Qt::Key_F3), [this] { pickItem(); });
        form->addRow(QStringLiteral("Taşınır Kodu"), codeRow);
        // An unchanged code (after trimming) is ignored, so leaving the field does not retype it
        // and drop the picked registry number. Otherwise the other vehicle fields are saved first
        // so the redisplay keeps them.
        connect(code, &QLineEdit::editingFinished, this, [this, code] {
            if (m_filling || code->text().trimmed() == m_logic.lines().value(0).heskod)
                return;
            fromLines();
            m_logic.typeCode(0, code->text());
            showVehicle();
        });
        // Name and registry number come only from a typed code or a pick, so they are read-only.
        for (const char* caption : {"Taşınır Adı", "Sicil Numarası"}) {
            auto* e = new QLineEdit(box);
            e->setReadOnly(true);
            m_fields.insert(QString::fromUtf8(caption), e);
            form->addRow(QString::fromUtf8(caption), e);
        }
        for (const auto& [caption, member, length] : kVehicle) {
            auto* e = new QLineEdit(box);
            e->setMaxLength(length);
            m_fields.insert(QString::fromUtf8(caption), e);
            form->addRow(QString::fromUtf8(caption), e);
        }
        m_condition = new QPlainTextEdit(box);
        m_fields.insert(QStringLiteral("TESLİM EDİLME ANINDAKİ DURUMU"), m_condition);
        form->addRow(new QLabel(QStringLiteral("TESLİM EDİLME ANINDAKİ DURUMU"), box));
        form->addRow(m_condition);
        layout->addWidget(box, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    addButton(buttons, QStringLiteral("F7-Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    layout->addLayout(buttons);
}

EarlierCustodyDialog& CustodyDocumentWindow::earlierDialog()
{
    // Created on first use and kept for later picks.
    if (!m_earlier)
        m_earlier = std::make_unique<EarlierCustodyDialog>(this);
    return *m_earlier;
}

void CustodyDocumentWindow::setSubUnitAdder(SubUnitAdder adder)
{
    m_subUnitAdder = std::move(adder);
    // The context-menu action is usable only while a callable adder is set; an empty function
    // disables it again.
    m_addSubUnit->setEnabled(bool(m_subUnitAdder));
}

int CustodyDocumentWindow::run(int mode, int kayno)
{
    prepare(mode, kayno);
    // exec blocks until save, print or cancel calls closeWith; a plain close leaves m_result at
    // the 0 that prepare set.
    exec();
    return m_result;
}

void CustodyDocumentWindow::prepare(int mode, int kayno)
{
    // Reset so that a reused window does not report the previous run's record number.
    m_result = 0;
    m_logic.prepare(mode, kayno);
    fillUnits();
    showHeader();
    if (m_logic.vehicle())
        showVehicle();
    else
        showLines();
    m_date->setFocus();
}

void CustodyDocumentWindow::fillUnits()
{
    // Clearing and refilling emit currentIndexChanged; m_filling makes the unit handler ignore
    // those signals.
    m_filling = true;
    m_unit->clear();
    for (const CodeName& u : m_logic.units())
        m_unit->addItem(u.name, u.code);
    m_unit->setEnabled(!m_logic.unitLocked());
    m_filling = false;
}

void CustodyDocumentWindow::fillSubUnits()
{
    m_subUnit->clear();
    // An empty first entry with data 0 stands for no sub-unit. When bdkod is not among the
    // sub-units, findData returns -1 and std::max selects that empty entry: bdkod 7 with sub-units
    // 3 and 5 shows blank, and the next fromHeader stores 0.
    m_subUnit->addItem(QString(), 0);
    for (const CodeName& s : m_logic.subUnits())
        m_subUnit->addItem(s.name, s.code.toInt());
    m_subUnit->setCurrentIndex(std::max(0, m_subUnit->findData(m_logic.header().bdkod)));
}

void CustodyDocumentWindow::showHeader()
{
    m_filling = true;
    const CustodyHeader& h = m_logic.header();
    // A fisno of 0 or less shows as an empty field.
    m_fisno->setText(h.fisno > 0 ? QString::number(h.fisno) : QString());
    m_date->setDate(h.tarih);
    // A unit code that is not in the list gives index -1, which clears the selection; the handler
    // returns on a negative index.
    m_unit->setCurrentIndex(m_unit->findData(h.bkod));
    // Sub-units depend on the unit, so they are refilled on every redisplay.
    fillSubUnits();
    for (const auto& [caption, member] : kPeople)
        static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->setText(h.*member);
    m_filling = false;
}

void CustodyDocumentWindow::fromHeader()
{
    CustodyHeader& h = m_logic.header();
    h.tarih = m_date->date();
    // The unit is not read here; it reaches the logic only through the combo handler's setUnit.
    h.bdkod = m_subUnit->currentData().toInt();
    for (const auto& [caption, member] : kPeople)
        h.*member = static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->text();
}

void CustodyDocumentWindow::showLines()
{
    m_model->refresh();
}

QList<LineColumn> CustodyDocumentWindow::lineColumns()
{
    using Typed = LineColumn::Typed;
    // Each column reads the logic's line at call time, so these functions stay valid as lines are
    // added or removed.
    const auto line = [this](int row) -> const CustodyLine& { return m_logic.lines().at(row); };
    const auto always = [](int) { return true; };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("Taşınır Kodu"),
             left,
             [line](int row) { return QVariant(line(row).heskod); },
             {},
             always,
             [this, line](int row, const QVariant& typed) {
                 // An unchanged code is Ignored, so retyping it does not drop a registry number
                 // taken from the picker.
                 if (typed.toString().trimmed() == line(row).heskod)
                     return Typed::Ignored;
                 return m_logic.typeCode(row, typed.toString()) ? Typed::Taken : Typed::Refused;
             }},
            {QStringLiteral("Sicil No"), left,
             [line](int row) { return QVariant(line(row).sicil > 0 ? QString::number(line(row).sicil) : QString()); }},
            {QStringLiteral("Taşınır Adı"), left, [line](int row) { return QVariant(line(row).name); }},
            {QStringLiteral("Miktarı"),
             Qt::AlignRight | Qt::AlignVCenter,
             [line](int row) { return QVariant(TurkishFormat::general(line(row).miktar)); },
             {},
             always,
             [this](int row, const QVariant& typed) {
                 // Text that is not a number, or a quantity not above 0, is Refused and the line
                 // keeps its old quantity; the logic shows the message.
                 return m_logic.typeQuantityText(row, typed.toString()) ? Typed::Taken : Typed::Refused;
             }},
            {QStringLiteral("Özellikleri"),
             left,
             [line](int row) { return QVariant(line(row).acik); },
             {},
             always,
             [this](int row, const QVariant& typed) {
                 // Always taken; the logic cuts the text to the column length.
                 m_logic.setFeatures(row, typed.toString());
                 return Typed::Taken;
             }}};
}

void CustodyDocumentWindow::fromLines()
{
    // Durable lines are written by the grid's edit handlers while they are typed, so only the
    // vehicle form needs copying. With no line yet there is nothing to write into.
    if (m_logic.vehicle()) {
        if (m_logic.lines().isEmpty())
            return;
        CustodyLine& l = m_logic.lines()[0];
        for (const auto& [caption, member, length] : kVehicle)
            l.*member = static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->text();
        m_logic.setFeatures(0, m_condition->toPlainText());
    }
}

void CustodyDocumentWindow::showVehicle()
{
    m_filling = true;
    // value(0) returns a default line when the list is empty, so an empty document clears every
    // field.
    const CustodyLine l = m_logic.lines().value(0);
    static_cast<QLineEdit*>(m_fields.value(QStringLiteral("Taşınır Kodu")))->setText(l.heskod);
    static_cast<QLineEdit*>(m_fields.value(QStringLiteral("Taşınır Adı")))->setText(l.name);
    static_cast<QLineEdit*>(m_fields.value(QStringLiteral("Sicil Numarası")))
        ->setText(l.sicil > 0 ? QString::number(l.sicil) : QString());
    for (const auto& [caption, member, length] : kVehicle)
        static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->setText(l.*member);
    m_condition->setPlainText(l.acik);
    m_filling = false;
}

int CustodyDocumentWindow::currentRow()
{
    // Returns -1 for a vehicle document, which has no grid, or when no cell is current.
    return m_grid && m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void CustodyDocumentWindow::pickItem()
{
    // Without a picker F3 does nothing.
    if (!m_stockPicker)
        return;
    // Widget edits are copied into the document first, because takePick and the redisplay
    // afterwards work from the document and would otherwise overwrite them.
    fromHeader();
    fromLines();
    const std::optional<StockPick> pick = m_stockPicker(m_logic.header().bkod);
    if (!pick)
        return;
    if (m_logic.vehicle()) {
        m_logic.takePick(0, *pick);
        const CustodyLine line = m_logic.lines().at(0);
        DbError e;
        // With exactly one earlier custody no choice is offered. With none, several, or a failed
        // count (value_or gives 0), the test chooser or the dialog is opened, and a returned kayno
        // above 0 copies that release document's vehicle data.
        if (m_logic.earlierCount(line, &e).value_or(0) != 1) {
            QList<CustodyDocumentLogic::Earlier> rows;
            m_logic.earlierCustodies(line, &rows);
            const int kayno =
                chooser ? chooser(line.heskod, line.name, rows) : earlierDialog().choose(line.heskod, line.name, rows);
            if (kayno > 0)
                m_logic.copyEarlier(0, kayno);
        }
        showVehicle();
        return;
    }
    // The current line is reused only when it has no code. Otherwise the first empty line is
    // taken, or else a new line is appended: with lines A, empty, B and the cursor on A, the pick
    // goes to row 1.
    int row = currentRow();
    if (row < 0 || m_logic.lines().value(row).hasCode()) {
        // A picked item goes into an empty line, or a new one at the end.
        row = -1;
        for (int i = 0; i < m_logic.lines().size() && row < 0; ++i)
            if (!m_logic.lines().at(i).hasCode())
                row = i;
        if (row < 0)
            row = m_logic.appendLine();
    }
    m_logic.takePick(row, *pick);
    showLines();
    // The cursor moves to the quantity so it can be typed next.
    m_grid->setCurrentIndex(m_model->index(row, Quantity));
}

void CustodyDocumentWindow::addSubUnit()
{
    if (!m_subUnitAdder)
        return;
    // Typed header fields are saved first, because showHeader rewrites them after the sub-unit
    // list is read again.
    fromHeader();
    if (m_subUnitAdder(m_logic.header().bkod)) {
        m_logic.subUnitAdded();
        showHeader();
    }
}

void CustodyDocumentWindow::save()
{
    // An invalid or missing date stops the save before anything is copied.
    if (!DateField::acceptAll({m_date}))
        return;
    fromHeader();
    fromLines();
    if (m_logic.save()) {
        m_result = m_logic.header().kayno;
        closeWith(1);
        return;
    }
    // When another workstation saved meanwhile, the logic has read the stored document again, so
    // every widget is refilled. Otherwise the cursor goes to the refused line's quantity in the
    // grid or, for a vehicle refusal of row 0, to the code field.
    if (m_logic.changedElsewhere()) {
        showHeader();
        if (m_logic.vehicle())
            showVehicle();
        else
            showLines();
    } else if (m_logic.refusedRow() >= 0 && m_grid)
        m_grid->setCurrentIndex(m_model->index(m_logic.refusedRow(), Quantity));
    else if (m_logic.vehicle() && m_logic.refusedRow() == 0)
        m_fields.value(QStringLiteral("Taşınır Kodu"))->setFocus();
}

void CustodyDocumentWindow::cancel()
{
    // Rolls back every change since the last commit, then closes with result 0.
    m_logic.cancel();
    m_result = 0;
    closeWith(0);
}

void CustodyDocumentWindow::print()
{
    if (!DateField::acceptAll({m_date}))
        return;
    fromHeader();
    fromLines();
    // The logic's print uses this output for the printer dialog and the printout and stores the
    // document without an audit row; true closes the window with the stored record number.
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    if (m_logic.print(output)) {
        m_result = m_logic.header().kayno;
        closeWith(1);
        return;
    }
    // On a refusal only a vehicle's row 0 gets focus back; grid rows are not reselected here.
    if (m_logic.vehicle() && m_logic.refusedRow() == 0)
        m_fields.value(QStringLiteral("Taşınır Kodu"))->setFocus();
}
