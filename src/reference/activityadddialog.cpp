/*
 * Shows a one-field form for a new activity name and gives its key back to the caller. add()
 * resets the form through prepare(), runs the dialog modally and returns what save() or F6 left in
 * m_added. save() passes the typed name to ActivityLogic, which shows its own refusals, so the
 * dialog closes only on a nonzero key.
 */
#include "reference/activityadddialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

ActivityAddDialog::ActivityAddDialog(Session& session, QWidget* parent) : ButtonCloseDialog(parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMFLYTEKLE"));
    setWindowTitle(QStringLiteral("FAALİYET EKLEME"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(30);
    m_name->setMinimumWidth(260);
    form->addRow(QStringLiteral("Faaliyet Türü"), m_name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] {
        m_added = 0;
        closeWith(0);
    });
    layout->addLayout(buttons);
}

int ActivityAddDialog::add()
{
    prepare();
    exec();
    return m_added;
}

void ActivityAddDialog::prepare()
{
    // Reset here so that a second add() on the same dialog cannot return the key from the run
    // before.
    m_added = 0;
    m_name->clear();
    m_name->setFocus();
}

void ActivityAddDialog::save()
{
    m_added = m_logic.add(m_name->text());
    if (m_added)
        closeWith(1);
    else
        m_name->setFocus();
}
