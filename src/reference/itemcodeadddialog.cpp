/*
 * Asks for a new detail account code under a given main code and adds it through ItemCodeAddLogic.
 * Each edit of the code field goes to the logic's setCode, which refills its list of existing
 * codes beginning with the typed text. The table model reads that list through a pointer and is
 * reloaded after every change. prepare resets the fields for a new main code; ask runs modally and
 * returns m_added, which only a successful save sets.
 */
#include "reference/itemcodeadddialog.h"

#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QLineEdit* shown(QWidget* parent)
{
    // Display-only fields: they cannot be edited or reached by Tab.
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

ItemCodeAddDialog::ItemCodeAddDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMKODEKLE"));
    setWindowTitle(QStringLiteral("HESAP KODU EKLEME"));
    resize(620, 480);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_mainCode = shown(this);
    m_mainName = shown(this);
    m_code = new QLineEdit(this);
    m_code->setMaxLength(21);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(75);
    m_rate = new QDoubleSpinBox(this);
    // The Turkish locale makes the comma the decimal separator; rates run from 0 to 100 with two
    // decimals.
    m_rate->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_rate->setRange(0, 100);
    m_rate->setDecimals(2);
    m_rate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addRow(QStringLiteral("ANA HESAP KODU"), m_mainCode);
    form->addRow(QStringLiteral("ANA HESAP ADI"), m_mainName);
    form->addRow(QStringLiteral("Detay Hesap Kodu"), m_code);
    layout->addLayout(form);

    m_model = new RowTableModel<PlanRow>({{QStringLiteral("Hesap Kodu"), [](const PlanRow& r) { return r.code; }},
                                          {QStringLiteral("Hesap Adı"), [](const PlanRow& r) { return r.name; }}},
                                         this);
    // The model holds a pointer to the logic's list, so it must be reloaded whenever setCode
    // refills that list.
    m_model->setSource(&m_logic.existing());
    m_list = makeListGrid(m_model, this);
    m_list->verticalHeader()->hide();
    m_list->setFocusPolicy(Qt::NoFocus);
    setColumnWidths(m_list,
                    {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("Kırtasiye Malzemeleri Grubu")});
    layout->addWidget(m_list, 1);

    auto* lower = new QFormLayout;
    lower->addRow(QStringLiteral("Detay Hesap Adı"), m_name);
    lower->addRow(QStringLiteral("Kdv Oranı (%)"), m_rate);
    layout->addLayout(lower);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    layout->addLayout(buttons);

    m_code->installEventFilter(this);
    // Each change queries the database; an error is shown and the list is still refreshed.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (DbError e = m_logic.setCode(text))
            m_session.messages().show(e.text());
        showExisting();
    });
}

bool ItemCodeAddDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The code box keeps the main code for the user to go on typing after it: entering it does
    // not select the text, as a line edit entered by Tab would.
    if (watched == m_code && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason) {
        // The resent event carries OtherFocusReason, so this filter lets it pass to the line edit
        // instead of handling it again. Returning true swallows the original event, whose reason
        // would select the text.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_code, &plain);
        m_code->deselect();
        m_code->end(false);
        return true;
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}

void ItemCodeAddDialog::showExisting()
{
    m_model->reload();
    // At listedBelow characters or more, setCode leaves the list empty, so the table is hidden
    // rather than shown blank.
    m_list->setVisible(m_logic.code().size() < ItemCodeAddLogic::listedBelow);
}

void ItemCodeAddDialog::prepare(const QString& mainCode, const QString& mainName)
{
    m_added.clear();
    m_logic.open(mainCode, mainName);
    m_mainCode->setText(m_logic.mainCode());
    m_mainName->setText(m_logic.mainName());
    {
        // Blocked so the text change does not call setCode again; open has already listed the
        // codes for the main code.
        const QSignalBlocker block(m_code);
        m_code->setText(m_logic.code());
    }
    m_name->clear();
    m_rate->setValue(m_logic.vatRate);
    showExisting();
    m_code->setFocus();
    // The cursor goes after the main code so the user types the detail part straight after it.
    m_code->end(false);
}

QString ItemCodeAddDialog::ask(const QString& mainCode, const QString& mainName)
{
    prepare(mainCode, mainName);
    exec();
    return m_added;
}

void ItemCodeAddDialog::save()
{
    // The name and rate are copied just before saving. Only the code field is kept in the logic as
    // it is typed.
    m_logic.name = m_name->text();
    m_logic.vatRate = m_rate->value();
    // On a refusal the logic has already shown why, and the dialog stays open.
    if (!m_logic.save())
        return;
    m_added = m_logic.code();
    closeWith(1);
}

void ItemCodeAddDialog::cancel()
{
    // Cleared so ask returns an empty text when nothing was added.
    m_added.clear();
    closeWith(0);
}
