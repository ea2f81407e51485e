/*
 * Edits one BIRIM row through a form of line edits built from kFields, with UnitCardLogic holding
 * the values between screen and database. prepare starts the logic for a new or an existing unit
 * and copies its fields into the edits. save copies the edits back and lets the logic check and
 * write them. It then either closes with 1 or moves focus as the logic asks. The edits are keyed
 * by the same column names as UnitCardLogic::columns, and that shared key ties the two copies
 * together.
 */
#include "reference/unitcarddialog.h"

#include "data/session.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
struct FieldSpec {
    const char* column;
    const char* caption;
    // width is the maximum length the edit accepts, in characters.
    int width;
};
// The card's fields in screen order; the accounting office code holds up to 6 characters.
const FieldSpec kFields[] = {
    {"BKOD", "Birim Kodu", 6},
    {"BIRIM", "Birim Adı", 50},
    {"DADSOY", "Düzenleyen Adı Soy.", 25},
    {"DGOR", "Düzenleyen Ünvanı", 25},
    {"HADSOY", "Harcama Y.Adı Soyadı", 25},
    {"HGOR", "Harcama Y.Ünvanı", 25},
    {"MKOD", "Muhasebe Kodu / Adı", 6},
    {"MUHASEBE", "", 30},
    {"MYADSOY", "Muhasebe Yetkilisi", 25},
    {"MYGOR", "Muh.Yetkilisi Görevi", 25},
    {"KKYET", "Kontrol Yet. Adı Soyadı", 25},
    {"KKGOR", "Kontrol Yet. Ünvanı", 25},
};
} // namespace

UnitCardDialog::UnitCardDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMBIRBIL"));
    setWindowTitle(QStringLiteral("BİRİM BİLGİLERİ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QHBoxLayout* accounting = nullptr;
    for (const FieldSpec& f : kFields) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(f.width);
        m_edits.insert(QString::fromLatin1(f.column), edit);
        // MKOD opens a shared form row and MUHASEBE joins it, which is why MUHASEBE has no
        // caption. MUHASEBE must come after MKOD in kFields, or accounting would still be null.
        if (qstrcmp(f.column, "MKOD") == 0) {
            edit->setMaximumWidth(90);
            accounting = new QHBoxLayout;
            accounting->addWidget(edit);
            form->addRow(QString::fromUtf8(f.caption), accounting);
        } else if (qstrcmp(f.column, "MUHASEBE") == 0) {
            accounting->addWidget(edit, 1);
        } else {
            if (qstrcmp(f.column, "BKOD") == 0)
                edit->setMaximumWidth(90);
            form->addRow(QString::fromUtf8(f.caption), edit);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

int UnitCardDialog::run(const QString& bkod)
{
    prepare(bkod);
    return exec();
}

void UnitCardDialog::prepare(const QString& bkod)
{
    // When the read fails, the error is shown and the edits are still filled from whatever the
    // logic holds, which is blank for an unknown unit.
    if (bkod.isEmpty())
        m_logic.startNew();
    else if (DbError e = m_logic.startChange(bkod))
        m_session.messages().show(e.text());
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_logic.fields.value(it.key()));
    QLineEdit* code = m_edits.value(QStringLiteral("BKOD"));
    // The code can be typed only for a new unit, and focus goes there. For a change the code is
    // read-only and focus goes to the name.
    code->setReadOnly(!m_logic.isNew);
    (m_logic.isNew ? code : m_edits.value(QStringLiteral("BIRIM")))->setFocus();
}

void UnitCardDialog::save()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_logic.fields.insert(it.key(), it.value()->text());
    if (m_logic.save()) {
        closeWith(1);
        return;
    }
    // When another workstation changed the unit, the card is filled again from the stored row.
    // Otherwise focus moves to the field the logic named, and Field::None leaves focus where it
    // was.
    if (m_logic.changedElsewhere)
        prepare(m_logic.original);
    else if (m_logic.focus == UnitCardLogic::Field::Code)
        m_edits.value(QStringLiteral("BKOD"))->setFocus();
    else if (m_logic.focus == UnitCardLogic::Field::Name)
        m_edits.value(QStringLiteral("BIRIM"))->setFocus();
}
