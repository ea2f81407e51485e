/*
 * Widget side of the warehouse card. It copies WarehouseCardLogic's fields into four line edits on
 * prepare, copies them back on save, and lets the logic do all checking, writing and committing.
 * When a save fails, the dialog reads the logic's focus and changedElsewhere results to choose
 * between showing the stored warehouse again and moving to the field at fault.
 */
#include "reference/warehousecarddialog.h"

#include "data/session.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QLineEdit* textField(QWidget* parent, int width)
{
    auto* edit = new QLineEdit(parent);
    // The maximum lengths (2 for the code, 50 for the name, 25 for the officer and title) limit
    // what can be typed; longer text can never reach the logic.
    edit->setMaxLength(width);
    return edit;
}
} // namespace

WarehouseCardDialog::WarehouseCardDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMAMBBIL"));
    setWindowTitle(QStringLiteral("AMBAR BİLGİLERİ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_akod = textField(this, 2);
    m_akod->setMaximumWidth(60);
    m_ambar = textField(this, 50);
    m_ambar->setMinimumWidth(320);
    m_aadsoy = textField(this, 25);
    m_agor = textField(this, 25);
    form->addRow(QStringLiteral("Ambar Kodu"), m_akod);
    form->addRow(QStringLiteral("Ambar Adı"), m_ambar);
    form->addRow(QStringLiteral("Ambar Yetkilisi"), m_aadsoy);
    form->addRow(QStringLiteral("Görevi"), m_agor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

int WarehouseCardDialog::run(const QString& akod)
{
    prepare(akod);
    return exec();
}

void WarehouseCardDialog::prepare(const QString& akod)
{
    // An empty code starts a new card. Otherwise the stored warehouse is read, and a read error is
    // only shown: the fields are still filled with whatever the logic holds.
    if (akod.isEmpty())
        m_logic.startNew();
    else if (DbError e = m_logic.startChange(akod))
        m_session.messages().show(e.text());
    m_akod->setText(m_logic.akod);
    // The code can be typed only on a new card. On a change the logic saves under original and
    // ignores akod.
    m_akod->setReadOnly(!m_logic.isNew);
    m_ambar->setText(m_logic.ambar);
    m_aadsoy->setText(m_logic.aadsoy);
    m_agor->setText(m_logic.agor);
    (m_logic.isNew ? m_akod : m_ambar)->setFocus();
}

void WarehouseCardDialog::save()
{
    m_logic.akod = m_akod->text();
    m_logic.ambar = m_ambar->text();
    m_logic.aadsoy = m_aadsoy->text();
    m_logic.agor = m_agor->text();
    // Only a successful save closes the dialog, with result 1, which the list window uses to move
    // to the saved code.
    if (m_logic.save()) {
        closeWith(1);
        return;
    }
    // After a conflict the card is refilled from the stored row through prepare(original).
    // Otherwise the cursor goes to the field the logic blamed, and Field::None leaves focus where
    // it is.
    if (m_logic.changedElsewhere)
        prepare(m_logic.original);
    else if (m_logic.focus == WarehouseCardLogic::Field::Code)
        m_akod->setFocus();
    else if (m_logic.focus == WarehouseCardLogic::Field::Name)
        m_ambar->setFocus();
}
