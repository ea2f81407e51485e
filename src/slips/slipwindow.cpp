/*
 * Builds and drives the shared slip window, keeping none of the slip itself. Its protected
 * builders register header fields by caption in m_fields and lay out the line grid over a
 * LineGridModel that reads the logic's line count. They also create the totals label and the
 * command row. prepare resets the result, lets the subclass load the slip through prepareLogic,
 * then shows choices, header and lines. Each command first calls takeTyped and only then asks
 * SlipWindowLogic to save or print. m_result becomes the slip's record number after a save or a
 * print and stays 0 otherwise.
 */
#include "slips/slipwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/datefield.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "slips/exitslipgrid.h"
#include "slips/sliplinecolumns.h"
#include "slips/slipwindowlogic.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

SlipWindow::SlipWindow(Session& session, PrinterDialog& printerDialog, SlipWindowLogic& logic, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_printerDialog(printerDialog), m_slip(logic)
{
    resize(1000, 680);
}

SlipWindow::~SlipWindow() = default;

std::pair<QFormLayout*, QFormLayout*> SlipWindow::twoColumns(QWidget* tab)
{
    // Giving the tab as parent installs this layout on the tab; both forms get stretch 1, so they
    // share the width equally.
    auto* columns = new QHBoxLayout(tab);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    return {left, right};
}

void SlipWindow::addField(QFormLayout* form, const QString& caption, QWidget* widget)
{
    form->addRow(caption, widget);
    // QHash::insert replaces, so a second field with the same caption hides the first from
    // field().
    m_fields.insert(caption, widget);
}

QLineEdit* SlipWindow::addText(QFormLayout* form, const QString& caption, bool readOnly)
{
    auto* text = new QLineEdit(this);
    text->setReadOnly(readOnly);
    addField(form, caption, text);
    return text;
}

QComboBox* SlipWindow::addChoice(QFormLayout* form, const QString& caption)
{
    auto* box = new QComboBox(this);
    addField(form, caption, box);
    return box;
}

DateField* SlipWindow::addDate(QFormLayout* form, const QString& caption, bool required)
{
    auto* date =
        new DateField(m_session.messages(), required ? DateField::Need::Required : DateField::Need::Optional, this);
    addField(form, caption, date);
    return date;
}

void SlipWindow::addLines(QVBoxLayout* layout, const QList<LineColumn>& columns, const QList<ColumnWidth>& widths,
                          const QString& totalsFormat)
{
    layout->addWidget(new QLabel(QStringLiteral("ÇIKIŞI YAPILAN TAŞINIR LİSTESİ"), this));
    // The row count is read through the lambda on every call, so the grid follows lines the logic
    // appends or drops.
    m_model = new LineGridModel([this] { return int(m_slip.lines().size()); }, columns, this);
    m_grid = new ExitSlipGrid(this);
    m_grid->setModel(m_model);
    setColumnWidths(m_grid, widths);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &ExitSlipGrid::inputRefused, this,
            [this] { m_session.messages().show(SlipStore::notNumberMessage); });
    connect(m_model, &LineGridModel::lineTyped, this, &SlipWindow::showTotals);
    layout->addWidget(m_grid, 1);
    // The label is not put in any layout here; the subclass places it through totalsLabel.
    m_totals = new QLabel(this);
    m_totalsFormat = totalsFormat;

    m_lineMenu = new QMenu(this);
    auto* stock = m_lineMenu->addAction(QStringLiteral("Stok Listesi"));
    stock->setShortcut(QKeySequence(Qt::Key_F3));
    // The action is also added to the window, so F3 works anywhere inside it, not only while the
    // menu is open.
    stock->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(stock);
    connect(stock, &QAction::triggered, this, &SlipWindow::stockList);
    connect(m_grid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { m_lineMenu->popup(m_grid->viewport()->mapToGlobal(p)); });
}

QLabel* SlipWindow::totalsLabel() const
{
    return m_totals;
}

void SlipWindow::addCommand(QHBoxLayout* buttons, const QString& caption, const std::function<void()>& command, int key)
{
    auto* b = new QPushButton(caption, this);
    // commandButton finds buttons by this name; with duplicate captions the first one added wins.
    b->setObjectName(caption);
    buttons->addWidget(b);
    m_buttons << b;
    connect(b, &QPushButton::clicked, this, command);
    if (key)
        bindKey(b, QKeySequence(key));
}

QHBoxLayout* SlipWindow::addCommands(QVBoxLayout* layout, const QString& printCaption)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addCommand(
        buttons, QStringLiteral("F5-Kayıt"), [this] { save(); }, Qt::Key_F5);
    addCommand(
        buttons, QStringLiteral("F6-Vazgeç"), [this] { cancel(); }, Qt::Key_F6);
    addCommand(
        buttons, printCaption, [this] { print(); }, Qt::Key_F7);
    layout->addLayout(buttons);
    return buttons;
}

QPushButton* SlipWindow::commandButton(const QString& caption) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == caption)
            return b;
    return nullptr;
}

void SlipWindow::watchUnit(QComboBox* unit)
{
    connect(unit, &QComboBox::activated, this, [this, unit] {
        // The header typed so far goes to the logic before the unit changes, and is shown again
        // afterwards as the logic holds it.
        fromHeader();
        setUnit(unit->currentData().toString());
        showHeader();
    });
}

void SlipWindow::selectKey(QComboBox* box, const QVariant& key)
{
    // A null key, or one no item carries, leaves nothing selected; keys are compared as text, so 5
    // matches "5".
    box->setCurrentIndex(-1);
    if (key.isNull())
        return;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == key.toString()) {
            box->setCurrentIndex(i);
            return;
        }
}

bool SlipWindow::takeTyped()
{
    // An open cell editor's text reaches the line before anything is checked.
    m_grid->commitEditing();
    // The first date that refuses stops the loop, and the later dates are not checked.
    for (DateField* date : dates())
        if (!DateField::acceptAll({date}))
            return false;
    fromHeader();
    return true;
}

int SlipWindow::run(int mode, int kayno)
{
    prepare(mode, kayno);
    exec();
    return m_result;
}

void SlipWindow::prepare(int mode, int kayno)
{
    m_result = 0;
    m_printed = false;
    // A load error is shown, but the window still opens on whatever the logic holds.
    if (DbError e = prepareLogic(mode, kayno))
        m_session.messages().show(e.text());
    fillChoices();
    showHeader();
    showLines();
    // The subclass must have set m_date while building.
    m_date->setFocus();
}

void SlipWindow::showLines()
{
    m_model->syncLines();
    showTotals();
}

void SlipWindow::showTotals()
{
    const SlipTotals& t = m_slip.store().totals;
    m_totals->setText(m_totalsFormat.arg(TurkishFormat::money(t.goods), TurkishFormat::money(t.vat),
                                         TurkishFormat::money(t.general)));
}

QString SlipWindow::totalText() const
{
    return m_totals->text();
}

int SlipWindow::stockRow()
{
    // Example: with no lines, last is -1 and a new line is appended; a last line that already has
    // a code also gets a new line.
    const int last = int(m_slip.lines().size()) - 1;
    if (last >= 0 && m_slip.lines().at(last).heskod.isEmpty())
        return last;
    return m_slip.store().appendLine();
}

void SlipWindow::stockList()
{
    // Without a picker set by the caller, F3 does nothing.
    if (!stockPicker)
        return;
    m_grid->commitEditing();
    // The picker is given the unit as currently typed, not as last stored.
    fromHeader();
    const std::optional<StockPick> pick = stockPicker(m_slip.header().bkod());
    // A cancelled pick adds no line.
    if (!pick) {
        m_grid->setFocus();
        return;
    }
    const int row = stockRow();
    takeStock(row, *pick);
    // The filled row is handed to the logic as left before the grid is redrawn, and the cursor is
    // put on its quantity.
    m_slip.leaveLine(row);
    showLines();
    m_grid->goTo(row, SlipLineColumns::Quantity);
    m_grid->setFocus();
}

void SlipWindow::save()
{
    if (!takeTyped())
        return;
    BusyCursor busy;
    // On refusal the window stays open and shows the header as the logic holds it after the
    // attempt.
    if (!m_slip.save()) {
        showHeader();
        placeCursorAfterRefusal();
        return;
    }
    // Read after the save, because a new slip is numbered while it is stored.
    m_result = m_slip.header().kayno();
    closeWith(1);
}

void SlipWindow::cancel()
{
    m_slip.cancel();
    m_result = 0;
    closeWith(0);
}

void SlipWindow::print()
{
    if (!takeTyped())
        return;
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    // A print stores the slip without committing, so the header may now carry a new number either
    // way.
    const bool printed = m_slip.print(output);
    if (printed) {
        m_printed = true;
        m_result = m_slip.header().kayno();
    }
    showHeader();
    if (!printed)
        placeCursorAfterRefusal();
}

void SlipWindow::closeEvent(QCloseEvent* event)
{
    // After a slip print the window may be closed; the printed slip stays in the open transaction.
    if (m_printed) {
        // After a print the event is accepted here rather than handed to ButtonCloseDialog, so the
        // printed record number is what run returns.
        closeWith(1);
        event->accept();
        return;
    }
    ButtonCloseDialog::closeEvent(event);
}
