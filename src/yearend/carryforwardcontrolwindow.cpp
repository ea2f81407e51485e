/*
 * Builds the non-modal control window around a CarryForwardControlLogic. The filter boxes feed the
 * logic's public fields, and requery runs the logic's query and reloads a table model that reads
 * the logic's own row list. The grid's current row is copied back into the logic, where the
 * quantity check starts from it. Opening goes through prepare, which sets m_filling so the boxes'
 * change signals do not requery partway through. Later activations reconnect and requery, except
 * the first one after prepare and returns from the window's own child windows, which m_prepared
 * and m_nested track.
 */
#include "yearend/carryforwardcontrolwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using Row = CarryForwardControlRow;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Codes of a first level in maroon, codes with subordinate codes (not leaves of the plan) in red.
QColor codeColour(const Row& r)
{
    if (r.plainCode)
        return QColor(0x80, 0x00, 0x00);
    if (r.parentCode)
        return QColor(Qt::red);
    return {};
}
} // namespace

CarryForwardControlWindow::CarryForwardControlWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMDEVKONT"));
    setModal(false);
    setWindowTitle(QStringLiteral("GELECEK YIL DEVİR KONTROLÜ"));
    resize(1200, 680);
    auto* layout = new QVBoxLayout(this);

    auto* boxes = new QGridLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->addItems(CarryForwardControlLogic::kindNames());
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unit"));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_inStock = new QCheckBox(QStringLiteral("Ambarda Bulunan"), this);
    m_inStock->setChecked(true);
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->addItems(CarryForwardControlLogic::orderNames());
    m_order->setCurrentIndex(int(CarryForwardControlLogic::Order::Code));
    boxes->addWidget(new QLabel(QStringLiteral("Taşınır Türü"), this), 0, 0);
    boxes->addWidget(m_kind, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Harcama Birimi"), this), 0, 2);
    boxes->addWidget(m_unit, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Sıralama"), this), 0, 4);
    boxes->addWidget(m_order, 0, 5);
    boxes->addWidget(new QLabel(QStringLiteral("Hesap Kodu"), this), 1, 0);
    boxes->addWidget(m_code, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Hesap Adı"), this), 1, 2);
    boxes->addWidget(m_name, 1, 3);
    boxes->addWidget(m_inStock, 1, 5);
    boxes->setColumnStretch(3, 1);
    layout->addLayout(boxes);

    // The captions are read once, so the next-year column headers are fixed when the window is
    // built. The model below uses at(0) to at(2), so three captions are required.
    const QStringList next = m_logic.nextYearCaptions();
    // The last column sums the VAT rates of the next year's lines and rounds the sum to a whole
    // number, so 18.4 shows as 18.
    m_model = new RowTableModel<Row>(
        {{QStringLiteral("Birim"), [](const Row& r) { return r.bkod; }, Qt::AlignLeft | Qt::AlignVCenter, codeColour},
         {QStringLiteral("H.Kodu"), [](const Row& r) { return r.heskod; }, Qt::AlignLeft | Qt::AlignVCenter,
          codeColour},
         {QStringLiteral("Sicil No"), [](const Row& r) { return r.sicil; }, kRight},
         {QStringLiteral("Hesap Adı"), [](const Row& r) { return r.acik; }},
         {QStringLiteral("Ölçü"), [](const Row& r) { return r.olcu; }},
         {QStringLiteral("Birim Fiy."), [](const Row& r) { return TurkishFormat::money(r.bfiyat); }, kRight},
         {QStringLiteral("Kdv.Or."), [](const Row& r) { return TurkishFormat::general(r.kdvor); }, kRight},
         {QStringLiteral("Giren"), [](const Row& r) { return TurkishFormat::general(r.gmik); }, kRight},
         {QStringLiteral("Çıkan"), [](const Row& r) { return TurkishFormat::general(r.cmik); }, kRight},
         {QStringLiteral("Mev.Mik."), [](const Row& r) { return TurkishFormat::general(r.mevmik); }, kRight},
         {next.at(0), [](const Row& r) { return TurkishFormat::general(r.yilmik); }, kRight},
         {next.at(1), [](const Row& r) { return TurkishFormat::money(r.yilfiyat); }, kRight},
         {next.at(2), [](const Row& r) { return QString::number(qRound64(r.yilkdvor.toDouble())); }, kRight}},
        this);
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("QRLIST"));
    // There is one width per model column, thirteen in all, each sized to fit a sample text; the
    // two lists must stay in the same order.
    setColumnWidths(m_grid, {ColumnWidth::fits("B01234"), ColumnWidth::fits("255.01.01.01.01.01"),
                             ColumnWidth::fits("123456"), ColumnWidth::chars(22), ColumnWidth::fits("ADET"),
                             ColumnWidth::fits("123.456,00"), ColumnWidth::fits("18"), ColumnWidth::fits("12.345"),
                             ColumnWidth::fits("12.345"), ColumnWidth::fits("12.345"), ColumnWidth::fits("12.345"),
                             ColumnWidth::fits("123.456,00"), ColumnWidth::fits("18")});
    layout->addWidget(m_grid, 1);
    m_unitName = new QLabel(this);
    m_unitName->setObjectName(QStringLiteral("unitName"));
    layout->addWidget(m_unitName);

    auto* buttons = new QHBoxLayout;
    addButton(buttons, QStringLiteral("Miktar Kontrol"), {}, [this] { checkQuantities(); });
    buttons->addStretch(1);
    // Escape clears the code and name filters, so a later opening does not start with them. It
    // also closes the logic's next-year connection.
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] {
        m_code->clear();
        m_name->clear();
        m_logic.close();
        closeWith(QDialog::Rejected);
    });
    layout->addLayout(buttons);

    // While m_filling is set, prepare's kind reset and unit refill change the boxes without
    // running several queries.
    const auto changed = [this] {
        if (!m_filling)
            requery();
    };
    connect(m_kind, &QComboBox::currentIndexChanged, this, changed);
    connect(m_unit, &QComboBox::currentIndexChanged, this, changed);
    connect(m_order, &QComboBox::currentIndexChanged, this, changed);
    connect(m_inStock, &QCheckBox::toggled, this, changed);
    for (QLineEdit* box : {m_code, m_name}) {
        setOwnEnterAction(box);
        connect(box, &QLineEdit::returnPressed, this, [this] {
            requery();
            m_grid->setFocus();
        });
    }
    // The name box's focus-in is watched in eventFilter below.
    m_name->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        m_logic.setCurrentRow(i.row());
        showUnitName();
    });
}

CarryForwardControlWindow::~CarryForwardControlWindow() = default;

// prepare runs only when the window is hidden, so bringing a visible window forward keeps its
// filters and rows.
void CarryForwardControlWindow::open()
{
    if (!isVisible())
        prepare();
    show();
    raise();
    activateWindow();
}

void CarryForwardControlWindow::changeEvent(QEvent* event)
{
    ButtonCloseDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // A window of its own (a message box) took the activation: coming back is no new opening.
        m_nested = false;
        // The new active window's parent chain is walked. If it reaches this window, the
        // activation went to a child such as a message box. A null active window, such as another
        // application, leaves m_nested false, so coming back reconnects.
        for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
            if (w == this)
                m_nested = true;
        return;
    }
    // prepare has just connected and queried, so this first activation would only repeat the work.
    if (m_prepared) {
        m_prepared = false; // activated right after the opening steps
        m_nested = false;
        return;
    }
    if (m_nested) {
        m_nested = false;
        return;
    }
    {
        BusyCursor busy;
        // The reconnect result is not checked; requery runs either way and shows whatever the
        // logic can read.
        m_logic.reconnect();
    }
    requery();
}

bool CarryForwardControlWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus given back with the window's activation is no entering (the activation requeried).
    if (watched == m_name && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason && !m_filling)
        requery();
    return ButtonCloseDialog::eventFilter(watched, event);
}

// The kind reset, unit clear and unit refill all emit currentIndexChanged under m_filling. After
// that, a single requery runs, and m_prepared marks that the coming activation has nothing to do.
void CarryForwardControlWindow::prepare()
{
    m_filling = true;
    {
        BusyCursor busy;
        m_logic.activate();
    }
    m_kind->setCurrentIndex(int(CarryForwardControlLogic::Kind::Consumables));
    m_unit->clear();
    m_unit->addItems(m_logic.unitChoices());
    m_filling = false;
    requery();
    m_prepared = true;
}

void CarryForwardControlWindow::requery()
{
    // An empty combo box reports -1; std::max turns it into the first enum value instead of an
    // out-of-range one.
    m_logic.kind = CarryForwardControlLogic::Kind(std::max(0, m_kind->currentIndex()));
    m_logic.order = CarryForwardControlLogic::Order(std::max(0, m_order->currentIndex()));
    m_logic.inStockOnly = m_inStock->isChecked();
    m_logic.setUnit(m_unit->currentText());
    m_logic.codePrefix = m_code->text();
    m_logic.namePart = m_name->text();
    {
        BusyCursor busy;
        // A query error is shown, but the model still reloads, so the grid shows whatever rows the
        // logic holds.
        if (DbError e = m_logic.query())
            m_session.messages().show(QStringLiteral("BİR HATA OLUŞTU: ") + e.text());
    }
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    // The current row is reset to 0 even when the list is empty, so the next check starts from the
    // top.
    m_logic.setCurrentRow(0);
    showUnitName();
}

void CarryForwardControlWindow::showUnitName()
{
    const Row* r = m_model->row(m_grid->currentIndex().row());
    m_unitName->setText(r ? r->brmadi : QString());
}

void CarryForwardControlWindow::checkQuantities()
{
    const QString lines = m_logic.checkQuantities();
    if (!lines.isEmpty())
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(lines);
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
    // With the current row set to rowCount, a second press walks no rows and reports none, unless
    // the user first selects a row again.
    m_logic.setCurrentRow(m_model->rowCount()); // the walk ended past the last row
}
