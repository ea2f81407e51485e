/*
 * Puts the picker logic on screen: two search boxes above a code list, with keys and focus routed
 * through eventFilter. Each change to a box sends its text to the logic and redraws the list.
 * m_filling is raised around every change made by code, so those changes do not start another
 * search. prepare resets the result and opens the logic, pick runs the dialog modally, and
 * chooseCurrent or Escape set m_mode to 1 or 0 before closing.
 */
#include "slips/itemcodepickerbase.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reference/itemcodeadddialog.h"
#include "slips/itemcodemodel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ItemCodePickerBase::ItemCodePickerBase(Session& session, ItemCodePickerLogic::Kind kind, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session.dm().mainConnection(), kind)
{
    setWindowTitle(ItemCodePickerLogic::caption(kind));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_codeField = new QLineEdit(this);
    // 21 characters, the code length the logic uses when checking a code search.
    m_codeField->setMaxLength(21);
    m_nameField = new QLineEdit(this);
    form->addRow(QStringLiteral(" Hesap Kodu"), m_codeField);
    form->addRow(QStringLiteral(" Hesap Adı"), m_nameField);
    layout->addLayout(form);
    layout->addWidget(new QLabel(ItemCodePickerLogic::hint, this));

    m_model = new ItemCodeModel(m_logic, this);
    m_grid = makeListGrid(m_model, this);
    // With Tab navigation off, Tab leaves the grid instead of moving between its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    setColumnWidths(m_grid, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::chars(50)});
    // The grid is filtered too, so Enter inside the list chooses its current row.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    m_add = addButton(buttons, QStringLiteral("F2-Kod Ekle"), QKeySequence(Qt::Key_F2), [this] { addCode(); });
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        showError(m_logic.reread());
        showRows();
    })->setToolTip(RefreshButton::toolTip());
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] {
        m_mode = 0;
        closeWith(0);
    });
    buttons->addStretch();
    layout->addLayout(buttons);

    for (QLineEdit* field : {m_codeField, m_nameField}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            // Text set by prepare, moveTo or the focus handler is skipped here, because those run
            // their own search or need none.
            if (m_filling)
                return;
            showError(m_logic.type(
                field == m_codeField ? ItemCodePickerLogic::Key::Code : ItemCodePickerLogic::Key::Name, text));
            showRows();
        });
    }
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
}

ItemCodePickerBase::~ItemCodePickerBase() = default;

void ItemCodePickerBase::showError(const DbError& e)
{
    if (e)
        m_session.messages().show(e.text());
}

void ItemCodePickerBase::prepare(const QString& code)
{
    // The result is reset so a choice from an earlier opening is not reported again.
    m_mode = 0;
    m_code.clear();
    m_name.clear();
    showError(m_logic.open(code));
    m_filling = true;
    m_codeField->setText(m_logic.presetCode());
    m_nameField->clear();
    m_filling = false;
    showRows();
    // The cursor starts in the code box with the preset code selected: typing replaces it and
    // searches, Down and Up move in the list, Enter chooses.
    m_keepPreset = true;
    m_codeField->setFocus();
    m_codeField->selectAll();
}

bool ItemCodePickerBase::pick(const QString& code)
{
    prepare(code);
    exec();
    return m_mode == 1;
}

void ItemCodePickerBase::showRows()
{
    m_model->refresh();
    // The first row becomes current after every search, so pressing Enter at once chooses it.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

ItemCodeAddDialog& ItemCodePickerBase::addDialog()
{
    if (!m_addDialog)
        m_addDialog = std::make_unique<ItemCodeAddDialog>(m_session, this);
    return *m_addDialog;
}

void ItemCodePickerBase::addCode()
{
    // The row is read before the reread, because it names the parent for the new code and the
    // position to return to.
    const int row = m_grid->currentIndex().row();
    const bool onRow = row >= 0 && row < m_logic.rows().size();
    const QString added = addDialog().ask(onRow ? m_logic.rows().at(row).code : QString(),
                                          onRow ? m_logic.rows().at(row).name : QString());
    showError(m_logic.reread());
    m_model->refresh();
    if (added.isEmpty()) {
        if (m_model->rowCount() > 0)
            m_grid->selectRow(qBound(0, row, m_model->rowCount() - 1));
        return;
    }
    moveTo(added);
}

void ItemCodePickerBase::moveTo(const QString& code)
{
    int found = -1;
    for (int i = 0; i < m_logic.rows().size() && found < 0; ++i)
        if (m_logic.rows().at(i).code == code)
            found = i;
    if (found < 0) {
        // The search hides the new code: search for the code itself.
        m_filling = true;
        m_nameField->clear();
        m_codeField->setText(code);
        m_filling = false;
        showError(m_logic.type(ItemCodePickerLogic::Key::Code, code));
        m_model->refresh();
        // The first row is taken; under ORDER BY HKOD the code itself, when listed, sorts before
        // its sub-codes.
        found = m_model->rowCount() > 0 ? 0 : -1;
    }
    if (found >= 0) {
        m_grid->selectRow(found);
        m_grid->scrollTo(m_model->index(found, 0));
    }
}

void ItemCodePickerBase::chooseCurrent()
{
    const ItemCodePickerLogic::Choice choice = m_logic.choose(m_grid->currentIndex().row());
    showError(choice.error);
    if (!choice.message.isEmpty())
        m_session.messages().show(choice.message);
    // A refused or failed choice leaves the dialog open with m_mode unchanged.
    if (!choice.chosen)
        return;
    m_code = choice.code;
    m_name = choice.name;
    m_mode = 1;
    closeWith(1);
}

bool ItemCodePickerBase::eventFilter(QObject* watched, QEvent* event)
{
    const bool box = watched == m_codeField || watched == m_nameField;
    // Only the first focus-in after prepare takes this branch; every later entry into a box falls
    // to the clearing branch below.
    if (event->type() == QEvent::FocusIn && watched == m_codeField && m_keepPreset) {
        // The picker opening in the code box keeps its preset search.
        m_keepPreset = false;
        m_codeField->selectAll();
    } else if (event->type() == QEvent::FocusIn && box &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // (The window coming back to the front is not the user entering the box.)
        // Entering a box clears it and makes its search the active one.
        auto* field = static_cast<QLineEdit*>(watched);
        m_filling = true;
        field->clear();
        m_filling = false;
        showError(
            m_logic.enter(field == m_codeField ? ItemCodePickerLogic::Key::Code : ItemCodePickerLogic::Key::Name));
        showRows();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter chooses from the grid as well as from either box, and the key is consumed.
            chooseCurrent();
            return true;
        }
        if (box && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            // Up and Down in a box move the list's current row; at either end nothing moves, but
            // the key is still consumed.
            const int row = m_grid->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_model->rowCount())
                m_grid->selectRow(row);
            return true;
        }
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}
