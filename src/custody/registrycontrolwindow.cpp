/*
 * Builds the registry control dialog. The left side holds the filter boxes, the item list and the
 * buttons; the right side holds three line grids, each with a unit label. Everything is fed from
 * one RegistryControlLogic. run() calls prepare(), which loads the units, fills the unit box and
 * refreshes, and then opens the dialog. A filter change reruns refresh(), which reloads the items,
 * selects the first and reaches showLines(); showLines() rereads the lines of the current item
 * into the three models. "Kayıt" commits and closes with 1, while "Vazgeç" rolls back and closes
 * with 0.
 */
#include "custody/registrycontrolwindow.h"

#include "custody/registrycontrollinemodel.h"
#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

RegistryControlWindow::RegistryControlWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMSICKONT"));
    setWindowTitle(RegistryControlLogic::caption);
    resize(1180, 760);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* boxes = new QGridLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unit"));
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->addItems(RegistryControlLogic::orders());
    boxes->addWidget(new QLabel(QStringLiteral("Taşınır Kodu"), this), 0, 0);
    boxes->addWidget(m_code, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Taşınır Adı"), this), 1, 0);
    boxes->addWidget(m_name, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Harcama Birimi"), this), 2, 0);
    boxes->addWidget(m_unit, 2, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Sırala"), this), 3, 0);
    boxes->addWidget(m_order, 3, 1);
    left->addLayout(boxes);
    left->addWidget(new QLabel(QStringLiteral("DAYANIKLI TAŞINIR  LİSTESİ"), this));
    // The model points at the logic's item list, so it must be reloaded each time
    // m_logic.refresh() replaces that list.
    m_itemModel = new RowTableModel<RegistryControlLogic::Item>(
        {{QStringLiteral("Kodu"), [](const RegistryControlLogic::Item& i) { return i.code; }},
         {QStringLiteral("Taşınır Adı"), [](const RegistryControlLogic::Item& i) { return i.name; }}},
        this);
    m_itemModel->setSource(&m_logic.items());
    m_items = makeListGrid(m_itemModel, this);
    m_items->verticalHeader()->hide();
    // The first column is sized to fit a full-length code.
    setColumnWidths(m_items, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::chars(30)});
    left->addWidget(m_items, 1);
    auto* buttons = new QHBoxLayout;
    addButton(buttons, QStringLiteral("Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    m_carryForwardButton = addButton(buttons, QStringLiteral("Devir Kontrolü"), {}, [this] {
        if (m_carryForward)
            m_carryForward();
    });
    // The button stays disabled unless setCarryForwardControl() is given a non-empty opener.
    m_carryForwardButton->setEnabled(false); // until the carry-forward control is given
    left->addLayout(buttons);
    layout->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    // This order matches the List enum values 0, 1 and 2, so lines() and lineModel() can index the
    // grid and model lists by int(list).
    const QList<std::pair<RegistryControlLogic::List, QString>> lists = {
        {RegistryControlLogic::List::Entries, QStringLiteral("MALZEME GİRİŞ LİSTESİ")},
        {RegistryControlLogic::List::Exits, QStringLiteral("MALZEME ÇIKIŞ (DÜŞÜM && DEVİR) LİSTESİ")},
        {RegistryControlLogic::List::Custody, QStringLiteral("MALZEME ZİMMET LİSTESİ")}};
    for (const auto& [list, title] : lists) {
        auto* heading = new QHBoxLayout;
        auto* titleLabel = new QLabel(title, this);
        titleLabel->setTextFormat(Qt::PlainText);
        heading->addWidget(titleLabel);
        heading->addStretch();
        auto* unitLabel = new QLabel(this);
        heading->addWidget(unitLabel);
        // Unit labels, grids and models are appended in step, so index i refers to the same list
        // in all three.
        m_unitLabels << unitLabel;
        right->addLayout(heading);
        auto* model = new RegistryControlLineModel(m_logic, list, this);
        auto* grid = new QTableView(this);
        grid->setModel(model);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Typing a key starts an edit, but flags() allows one only in the registry column.
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        grid->verticalHeader()->hide();
        // A refused correction is shown as a message and the cell keeps its old number.
        connect(model, &RegistryControlLineModel::failed, this,
                [this](const DbError& e) { m_session.messages().show(e.text()); });
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, list, unitLabel](const QModelIndex& current) {
                    // A row of -1 gives a default line, which blanks the label.
                    unitLabel->setText(m_logic.lines(list).value(current.row()).unitName);
                });
        right->addWidget(grid, 1);
        m_lineGrids << grid;
        m_lineModels << model;
    }
    layout->addLayout(right, 5);

    setOwnEnterAction(m_code);
    setOwnEnterAction(m_name);
    // Enter in the code or name box reruns the item list.
    connect(m_code, &QLineEdit::returnPressed, this, [this] { refresh(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { refresh(); });
    // m_filling stops the refresh that clear() and addItems() would otherwise trigger while
    // prepare() refills the box.
    connect(m_unit, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_filling)
            return;
        m_logic.chooseUnit(text);
        refresh();
    });
    connect(m_order, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            refresh();
    });
    // Moving to another item rereads its three line lists.
    connect(m_items->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showLines(); });
}

RegistryControlWindow::~RegistryControlWindow() = default;

void RegistryControlWindow::setCarryForwardControl(std::function<void()> opener)
{
    m_carryForward = std::move(opener);
    m_carryForwardButton->setEnabled(bool(m_carryForward));
}

QTableView* RegistryControlWindow::lines(RegistryControlLogic::List list) const
{
    // value() returns a null pointer for a list outside the three.
    return m_lineGrids.value(int(list));
}

RegistryControlLineModel* RegistryControlWindow::lineModel(RegistryControlLogic::List list) const
{
    return m_lineModels.value(int(list));
}

int RegistryControlWindow::run()
{
    prepare();
    return exec();
}

void RegistryControlWindow::prepare()
{
    // A load error is shown, and filling goes on with whatever choices the logic still holds.
    if (DbError e = m_logic.load())
        m_session.messages().show(e.text());
    m_filling = true;
    m_unit->clear();
    m_unit->addItems(m_logic.unitChoices());
    // A restricted user's text may be a bare code that is not among the names, so it is added for
    // setCurrentText() to find.
    if (m_unit->findText(m_logic.unitText()) < 0)
        m_unit->addItem(m_logic.unitText());
    m_unit->setCurrentText(m_logic.unitText());
    // A restricted user cannot change the unit.
    m_unit->setEnabled(!m_session.user.restricted());
    m_filling = false;
    // This runs after m_filling is cleared, so the list is built once for the chosen unit.
    refresh();
}

void RegistryControlWindow::refresh()
{
    m_logic.codePrefix = m_code->text();
    m_logic.namePart = m_name->text();
    m_logic.order = m_order->currentIndex();
    if (DbError e = m_logic.refresh())
        m_session.messages().show(e.text());
    m_itemModel->reload();
    if (m_itemModel->rowCount() > 0)
        m_items->selectRow(0);
    // This explicit call covers an empty list and a current row that stays at 0, where no
    // currentRowChanged signal arrives.
    showLines();
}

void RegistryControlWindow::showLines()
{
    // With no current item the row is -1, and all three lists come back empty.
    if (DbError e = m_logic.readLines(m_items->currentIndex().row()))
        m_session.messages().show(e.text());
    for (int i = 0; i < m_lineModels.size(); ++i) {
        m_lineModels.at(i)->reload();
        // After the clear, the label is filled again only when selectRow(0) moves the current row
        // and the unit-label connection runs.
        m_unitLabels.at(i)->clear();
        if (m_lineModels.at(i)->rowCount() > 0)
            m_lineGrids.at(i)->selectRow(0);
    }
}

void RegistryControlWindow::save()
{
    if (DbError e = m_logic.commit())
        m_session.messages().show(e.text());
    // The dialog closes with 1 even when the commit failed, after the error has been shown.
    closeWith(1);
}

void RegistryControlWindow::cancel()
{
    if (DbError e = m_logic.rollback())
        m_session.messages().show(e.text());
    // Likewise, the dialog closes with 0 even if the rollback reported an error.
    closeWith(0);
}
