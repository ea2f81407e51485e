/*
 * Collects a spending unit and a sub-unit name and hands them to SubUnitLogic::addNamed. add runs
 * prepare and the modal loop, then returns m_added, which save sets from addNamed's result and the
 * cancel button resets to 0.
 */
#include "reference/subunitadddialog.h"

#include "data/session.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

SubUnitAddDialog::SubUnitAddDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMBDEKLE"));
    setWindowTitle(QStringLiteral("ŞUBE / DETAY EKLEME"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_unit = new QComboBox(this);
    m_unit->setMinimumWidth(320);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(50);
    form->addRow(QStringLiteral("ANA BİRİM ADI"), m_unit);
    form->addRow(QStringLiteral("Şube /Kullanım Alanı"), m_name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] {
        m_added = 0;
        closeWith(0);
    });
    layout->addLayout(buttons);
}

int SubUnitAddDialog::add(const QString& bkod)
{
    prepare(bkod);
    exec();
    return m_added;
}

void SubUnitAddDialog::prepare(const QString& bkod)
{
    m_added = 0;
    if (DbError e = m_logic.loadUnits())
        m_session.messages().show(e.text());
    m_unit->clear();
    for (const CodeName& u : m_logic.units())
        m_unit->addItem(u.name, u.code);
    // findData gives -1 when bkod is not among the loaded units; std::max turns that into the
    // first unit.
    m_unit->setCurrentIndex(std::max(0, m_unit->findData(bkod)));
    // A user bound to a unit has only that one to choose.
    m_unit->setEnabled(!m_session.user.restricted());
    m_name->clear();
    m_name->setFocus();
}

void SubUnitAddDialog::save()
{
    // An empty combo gives an empty code, and then addNamed is not called and nothing is added.
    const QString bkod = m_unit->currentData().toString();
    m_added = bkod.isEmpty() ? 0 : m_logic.addNamed(bkod, m_name->text());
    // A zero result keeps the dialog open with the cursor in the name field for another try.
    if (m_added)
        closeWith(1);
    else
        m_name->setFocus();
}
