/*
 * Shows the used-item picker: two search fields above a grid of code and name. Typing in either
 * field makes it the search key and reruns the search, which refills the grid from the logic's
 * items; entering a non-empty field clears it and searches again. Enter or a double-click takes
 * the current row into code and name, sets the mode to 1 and closes; Escape sets it to 0. pick()
 * runs prepare() and then the modal loop and reports the mode.
 */
#include "reports/useditempickerdialog.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

UsedItemPickerDialog::UsedItemPickerDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session.dm().mainConnection())
{
    setObjectName(QStringLiteral("TFRMHESBUL5"));
    resize(700, 550);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_codeField = new QLineEdit(this);
    m_codeField->setObjectName(QStringLiteral("code"));
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("name"));
    form->addRow(QStringLiteral("Hesap Kodu"), m_codeField);
    form->addRow(QStringLiteral("Hesap Adı"), m_nameField);
    layout->addLayout(form);
    layout->addWidget(new QLabel(UsedItemPickerLogic::hint, this));
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("H.Kodu"), QStringLiteral("Hesap Adı")});
    m_grid = makeListGrid(m_model, this);
    // The first column is sized to fit a full-length dotted code.
    setColumnWidths(m_grid, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::chars(50)});
    // Filtered too, so Enter on the grid chooses the current row.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        search();
    })->setToolTip(RefreshButton::toolTip());
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] {
        m_mode = 0;
        closeWith(0);
    });
    layout->addLayout(buttons);

    for (QLineEdit* field : {m_codeField, m_nameField}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            // Set while eventFilter clears a field, so the clear does not start a second search;
            // eventFilter searches itself afterwards.
            if (m_clearing)
                return;
            m_logic.key = field == m_codeField ? UsedItemPickerLogic::Key::Code : UsedItemPickerLogic::Key::Name;
            m_logic.text = text;
            search();
        });
    }
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
}

void UsedItemPickerDialog::prepare(const QString& pickerMode)
{
    m_logic.pickerMode = pickerMode;
    // Reset so a choice from an earlier opening is not reported again.
    m_mode = 0;
    setWindowTitle(UsedItemPickerLogic::captionFor(pickerMode));
    m_nameField->setFocus();
    search();
}

bool UsedItemPickerDialog::pick(const QString& pickerMode)
{
    prepare(pickerMode);
    exec();
    // The outcome is read from m_mode, which chooseCurrent and Escape set, not from exec()'s
    // return value.
    return m_mode == 1;
}

void UsedItemPickerDialog::search()
{
    // On error the message is shown and the grid still refills, from the logic's items, which the
    // failed search left empty.
    if (DbError e = m_logic.search())
        m_session.messages().show(e.text());
    m_model->removeRows(0, m_model->rowCount());
    for (const UsedItemPickerLogic::Item& item : m_logic.items())
        m_model->appendRow({new QStandardItem(item.code), new QStandardItem(item.name)});
    // Selecting the first row lets Enter choose at once.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void UsedItemPickerDialog::chooseCurrent()
{
    const int row = m_grid->currentIndex().row();
    // No current row gives -1 and nothing is chosen.
    if (row < 0 || row >= m_logic.items().size())
        return;
    m_code = m_logic.items().at(row).code;
    m_name = m_logic.items().at(row).name;
    m_mode = 1;
    closeWith(1);
}

bool UsedItemPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_codeField || watched == m_nameField)) {
        // Entering a field clears it and makes it the search key.
        auto* field = static_cast<QLineEdit*>(watched);
        m_logic.key = field == m_codeField ? UsedItemPickerLogic::Key::Code : UsedItemPickerLogic::Key::Name;
        if (!field->text().isEmpty()) {
            m_clearing = true;
            field->clear();
            m_clearing = false;
            m_logic.text.clear();
            search();
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            return true;
        }
        // Up and Down in a field move the grid's selection while focus stays in the field; at
        // either end nothing moves, but the key is still consumed.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && watched != m_grid) {
            const int row = m_grid->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_model->rowCount())
                m_grid->selectRow(row);
            return true;
        }
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}
