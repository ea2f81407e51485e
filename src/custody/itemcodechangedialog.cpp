/*
 * Asks for a replacement item code next to a shown code and name; the new code can come only from
 * a picker, since all four fields are read-only. ask resets the fields and runs the window
 * modally, returning the trimmed new code on F5 or an empty string on F6 or any other close.
 * pickCode uses the injected m_picker callback when one is set, otherwise a
 * DurableCodePickerDialog created on first use and kept.
 */
#include "custody/itemcodechangedialog.h"

#include "data/session.h"
#include "platform/ui/messages.h"
#include "slips/durablecodepickerdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Read-only with no focus, so the fields show values but Tab passes over them.
QLineEdit* shown(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

ItemCodeChangeDialog::ItemCodeChangeDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("TFRMHKDEG"));
    setWindowTitle(QStringLiteral("TAŞINIR KOD DEĞŞİKLİĞİ"));
    resize(640, 160);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_oldCode = shown(this);
    m_oldName = shown(this);
    m_newCode = shown(this);
    m_newName = shown(this);
    grid->addWidget(new QLabel(QStringLiteral("Önceki Kod"), this), 0, 0);
    grid->addWidget(m_oldCode, 0, 1);
    grid->addWidget(m_oldName, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Yeni Kod"), this), 1, 0);
    grid->addWidget(m_newCode, 1, 1);
    auto* find = new QPushButton(QStringLiteral("..."), this);
    // Not auto-default, so Enter in the dialog does not open the picker.
    find->setAutoDefault(false);
    find->setMaximumWidth(30);
    connect(find, &QPushButton::clicked, this, &ItemCodeChangeDialog::pickCode);
    grid->addWidget(find, 1, 2);
    grid->addWidget(m_newName, 1, 3);
    // Only the new name column stretches, so the code fields keep their width.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Değiş"), QKeySequence(Qt::Key_F5), [this] { change(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    layout->addLayout(buttons);
}

// Defined here, where DurableCodePickerDialog is a complete type, as std::unique_ptr's deleter
// needs.
ItemCodeChangeDialog::~ItemCodeChangeDialog() = default;

void ItemCodeChangeDialog::prepare(const QString& code, const QString& name)
{
    // Cleared so a result from an earlier showing is not returned.
    m_result.clear();
    m_oldCode->setText(code);
    m_oldName->setText(name);
    m_newCode->clear();
    m_newName->clear();
}

QString ItemCodeChangeDialog::ask(const QString& code, const QString& name)
{
    prepare(code, name);
    exec();
    return m_result;
}

void ItemCodeChangeDialog::pickCode()
{
    QString code, name;
    // A cancelled pick from either source leaves the new code and name as they were.
    if (m_picker) {
        if (!m_picker(&code, &name))
            return;
    } else {
        if (!m_ownPicker)
            m_ownPicker = std::make_unique<DurableCodePickerDialog>(m_session, this);
        if (!m_ownPicker->pick())
            return;
        code = m_ownPicker->code();
        name = m_ownPicker->name();
    }
    m_newCode->setText(code);
    m_newName->setText(name);
}

void ItemCodeChangeDialog::change()
{
    // With no new code the window stays open and shows the warning.
    if (m_newCode->text().trimmed().isEmpty()) {
        m_session.messages().show(QStringLiteral("DİKKAT! Yeni Taşınır kodu girmelisiniz.."));
        return;
    }
    // The result is stored trimmed, as the check above trims.
    m_result = m_newCode->text().trimmed();
    closeWith(1);
}

void ItemCodeChangeDialog::cancel()
{
    // Cleared so ask returns an empty string on cancel.
    m_result.clear();
    closeWith(0);
}
