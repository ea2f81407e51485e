/*
 * A dialog that lists the price index months held by PriceIndexLogic and has a form for adding one
 * more. run() reloads the logic and sets the form to the month the logic proposes next, then shows
 * the dialog modally. store() hands the form's year, 1-based month and raw text to the logic, and
 * only when the logic returns Stored does it refresh the list and move the form on to the next
 * proposed month. m_rows is a copy of the logic's months that the model reads by pointer, so it is
 * replaced before every reload.
 */
#include "yearend/priceindexdialog.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

PriceIndexDialog::PriceIndexDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("priceIndex"));
    setWindowTitle(QStringLiteral("Yİ-ÜFE Endeks Tablosu"));
    auto* layout = new QVBoxLayout(this);

    using M = PriceIndexTable::Month;
    m_model = new RowTableModel<M>(
        {{QStringLiteral("Yıl"), [](const M& m) { return m.year; }, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Ay"), [](const M& m) { return TurkishFormat::monthNames().value(m.month - 1); }},
         {QStringLiteral("Endeks"), [](const M& m) { return TurkishFormat::money(m.value); },
          Qt::AlignRight | Qt::AlignVCenter}},
        this);
    m_model->setSource(&m_rows);
    m_grid = makeListGrid(m_model, this);
    layout->addWidget(m_grid, 1);

    auto* form = new QFormLayout;
    m_year = new QSpinBox(this);
    // Years outside 2003–2100 cannot be entered.
    m_year->setRange(2003, 2100);
    form->addRow(QStringLiteral("Yıl"), m_year);
    m_month = new QComboBox(this);
    // Combo index 0 is the first month name, hence the +1 and -1 when converting to and from the
    // logic's 1-based months.
    m_month->addItems(TurkishFormat::monthNames());
    form->addRow(QStringLiteral("Ay"), m_month);
    m_value = new QLineEdit(this);
    form->addRow(QStringLiteral("Endeks"), m_value);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { store(); });
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
    resize(420, 520);
}

int PriceIndexDialog::run()
{
    prepare();
    return exec();
}

void PriceIndexDialog::prepare()
{
    // A load error is shown, but the dialog still opens with whatever months the logic holds.
    if (DbError e = m_logic.load())
        m_session.messages().show(e.text());
    showMonths();
    const PriceIndexTable::Month next = m_logic.next();
    m_year->setValue(next.year);
    m_month->setCurrentIndex(next.month - 1);
    m_value->clear();
    m_value->setFocus();
}

void PriceIndexDialog::showMonths()
{
    m_rows = m_logic.months();
    m_model->reload();
    // Scrolls to the last row; on an empty table the call is skipped.
    if (!m_rows.isEmpty())
        m_grid->scrollToBottom();
}

void PriceIndexDialog::store()
{
    if (m_logic.add(m_year->value(), m_month->currentIndex() + 1, m_value->text()) == PriceIndexLogic::Result::Stored) {
        showMonths();
        const PriceIndexTable::Month next = m_logic.next();
        m_year->setValue(next.year);
        m_month->setCurrentIndex(next.month - 1);
        m_value->clear();
    }
    // Focus returns to the value field whether or not the entry was stored, so a refused value can
    // be typed again right away.
    m_value->setFocus();
}
