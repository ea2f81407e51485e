/*
 * Builds the code list window on top of CodePlanLogic. The two search boxes drive the logic's
 * search, and the model shows the logic's own row list. After a command the list comes back
 * through moveTo(), which requeries and reselects. The code card and VAT rate dialogs are made on
 * first use and kept for the window's life. m_filling marks clears that the window makes itself,
 * so that they do not start a search of their own.
 */
#include "reference/codeplanwindow.h"

#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reference/itemcodecarddialog.h"
#include "reference/vatratedialog.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

RowTableModel<PlanRow>::Column level(const char* caption, int index)
{
    // value() gives an empty text when the code has fewer levels than the index.
    return {QString::fromUtf8(caption),
            [index](const PlanRow& r) { return CodePlanLogic::levels(r.code).value(index); }};
}

} // namespace

CodePlanWindow::CodePlanWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMHESKOD"));
    setWindowTitle(QStringLiteral("TAŞINIR KOD TANIMLARI"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    m_codeField = new QLineEdit(this);
    m_codeField->setMaxLength(21);
    m_nameField = new QLineEdit(this);
    search->addWidget(new QLabel(QStringLiteral("Hesap Kodu"), this));
    search->addWidget(m_codeField);
    search->addWidget(new QLabel(QStringLiteral("Hesap Adı"), this));
    search->addWidget(m_nameField, 1);
    layout->addLayout(search);

    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    m_model = new RowTableModel<PlanRow>(
        {level("H.Kodu", 0),
         level("I", 1),
         level("II", 2),
         level("III", 3),
         level("IV", 4),
         level("V", 5),
         level("VI", 6),
         {QStringLiteral("TAŞINIR KOD AÇIKLAMASI"), [](const PlanRow& r) { return r.name; }},
         {QStringLiteral("Kdv Or.(%)"), [turkish](const PlanRow& r) { return turkish.toString(r.vatRate, 'f', 2); },
          Qt::AlignRight | Qt::AlignVCenter}},
        this);
    // The model reads the logic's list in place, so it must be reloaded after each search, as
    // showRows() and moveTo() do.
    m_model->setSource(&m_logic.rows());
    m_model->setToolTip(QStringLiteral("Değiştirmek İçin Çift Tıklayınız"));
    m_grid = makeListGrid(m_model, this);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Nine widths in column order: the account, the six levels, the name and the rate.
    const ColumnWidth level2 = ColumnWidth::fits("00");
    setColumnWidths(m_grid, {ColumnWidth::fits("000"), level2, level2, level2, level2, level2, level2,
                             ColumnWidth::chars(45), ColumnWidth::fits("100,00")});
    layout->addWidget(m_grid, 1);

    const auto popup = [this](const QString& caption, void (CodePlanWindow::*command)()) {
        auto* action = new QAction(caption, m_grid);
        connect(action, &QAction::triggered, this, command);
        m_grid->addAction(action);
    };
    popup(QStringLiteral("Kod Ekle"), &CodePlanWindow::addCode);
    popup(QStringLiteral("Değiştir"), &CodePlanWindow::changeCode);
    popup(QStringLiteral("Kayıt Sil"), &CodePlanWindow::removeCode);
    popup(QStringLiteral("Kdv Oranı"), &CodePlanWindow::changeVatRate);

    auto* buttons = new QHBoxLayout;
    addButton(buttons, QStringLiteral("F2-Kod Ekle"), QKeySequence(Qt::Key_F2), [this] { addCode(); });
    addButton(buttons, QStringLiteral("F4-Değiştir"), QKeySequence(Qt::Key_F4), [this] { changeCode(); });
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        const PlanRow* row = current();
        moveTo(row ? row->code : QString());
    })->setToolTip(RefreshButton::toolTip());
    buttons->addStretch();
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);

    for (QLineEdit* field : {m_codeField, m_nameField}) {
        field->installEventFilter(this);
        setOwnEnterAction(field);
        // Enter in a search box goes to the list.
        connect(field, &QLineEdit::returnPressed, m_grid, [this] { m_grid->setFocus(); });
        // A clear made under m_filling is skipped here; the enter() that follows searches for the
        // empty box.
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (m_filling)
                return;
            showError(m_logic.type(field == m_codeField ? CodePlanLogic::Key::Code : CodePlanLogic::Key::Name, text));
            showRows();
        });
    }
    connect(m_grid, &QTableView::doubleClicked, this, [this] { changeCode(); });
}

// Defined here, where the two dialog types are complete, because the unique_ptr members need them
// to be destroyed.
CodePlanWindow::~CodePlanWindow() = default;

// Created on first use with this window as parent, and reused by later commands.
ItemCodeCardDialog& CodePlanWindow::card()
{
    if (!m_card)
        m_card = std::make_unique<ItemCodeCardDialog>(m_session, this);
    return *m_card;
}

VatRateDialog& CodePlanWindow::vatRate()
{
    if (!m_vatRate)
        m_vatRate = std::make_unique<VatRateDialog>(m_session, this);
    return *m_vatRate;
}

void CodePlanWindow::showError(const DbError& e)
{
    if (e)
        m_session.messages().show(e.text());
}

void CodePlanWindow::prepare()
{
    m_filling = true;
    m_codeField->clear();
    m_nameField->clear();
    m_filling = false;
    // The code box becomes the active one with empty text, so the window opens on the whole plan.
    showError(m_logic.enter(CodePlanLogic::Key::Code));
    showRows();
    m_grid->setFocus();
}

void CodePlanWindow::run()
{
    prepare();
    exec();
}

void CodePlanWindow::showRows()
{
    m_model->reload();
    // Row 0 is selected after each new search; an empty result selects nothing.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

const PlanRow* CodePlanWindow::current() const
{
    return m_model->row(m_grid->currentIndex().row());
}

void CodePlanWindow::moveTo(const QString& code)
{
    const int before = m_grid->currentIndex().row();
    showError(m_logic.search());
    m_model->reload();
    // code must not refer into the logic's rows: search() above has already cleared and refilled
    // them.
    int row = m_logic.rowOf(code);
    // When the code is gone, the old row index is kept inside the new list. Row 12 in a list that
    // now has 10 rows becomes row 9, and an empty list selects nothing.
    if (row < 0)
        row = qMin(before, m_model->rowCount() - 1);
    if (row >= 0) {
        m_grid->selectRow(row);
        m_grid->scrollTo(m_model->index(row, 0));
    }
}

void CodePlanWindow::addCode()
{
    const PlanRow* row = current();
    // The card gets the current code, or an empty one when the list is empty; the list then stands
    // on the code the card ended with.
    if (card().addCode(row ? row->code : QString()))
        moveTo(card().logic().code);
}

void CodePlanWindow::changeCode()
{
    const PlanRow* row = current();
    if (!row)
        return;
    const PlanRow shown = *row;
    if (card().changeCode(shown.code, shown.name, shown.vatRate))
        moveTo(card().logic().code);
}

void CodePlanWindow::removeCode()
{
    const PlanRow* row = current();
    if (!row)
        return;
    // Copied before the delete, because moveTo() clears the logic's rows while its code argument
    // is still in use.
    const PlanRow shown = *row;
    m_logic.remove(shown);
    // Runs whether or not the delete happened; a deleted code then falls back to the nearest row.
    moveTo(shown.code);
}

void CodePlanWindow::changeVatRate()
{
    const PlanRow* row = current();
    const QString code = row ? row->code : QString();
    // With no current row the dialog starts from rate 0; the list requeries only when the dialog
    // reports a change.
    if (vatRate().run(row ? row->vatRate : 0))
        moveTo(code);
}

bool CodePlanWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a search box clears it and makes its search the active one (the window coming back
    // to the front is not the user entering the box).
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        (watched == m_codeField || watched == m_nameField)) {
        auto* field = static_cast<QLineEdit*>(watched);
        m_filling = true;
        // clear() fires textChanged, and m_filling keeps that from running a type() search before
        // enter().
        field->clear();
        m_filling = false;
        showError(m_logic.enter(field == m_codeField ? CodePlanLogic::Key::Code : CodePlanLogic::Key::Name));
        showRows();
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}
