/*
 * Wraps ItemCodeCardLogic in a modal card: the opening calls fill the logic, showCard copies its
 * fields into the three widgets, and save copies them back before the logic checks and writes
 * them. m_saved carries the outcome of save or cancel to addCode and changeCode, which return it
 * once exec ends.
 */
#include "reference/itemcodecarddialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

ItemCodeCardDialog::ItemCodeCardDialog(Session& session, QWidget* parent) : ButtonCloseDialog(parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMHESBIL"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setMaxLength(21);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(75);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 50);
    m_rate = new QDoubleSpinBox(this);
    // The Turkish locale makes the spin box read and show a decimal comma, e.g. 18,00.
    m_rate->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // This range matches the bounds ItemCodeCardLogic::save accepts, so a typed rate cannot fall
    // outside them.
    m_rate->setRange(0, 100);
    m_rate->setDecimals(2);
    m_rate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addRow(QStringLiteral("Taşınır Hesap Kodu"), m_code);
    form->addRow(QStringLiteral("Kod Açıklaması"), m_name);
    form->addRow(QStringLiteral("KDV OranI (%)"), m_rate);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    layout->addLayout(buttons);
}

void ItemCodeCardDialog::showCard()
{
    // The title is read after openNew or openExisting has set the mode, so it names adding or
    // changing.
    setWindowTitle(m_logic.title());
    m_code->setText(m_logic.code);
    m_name->setText(m_logic.name);
    m_rate->setValue(m_logic.vatRate);
    m_saved = false;
    m_code->setFocus();
}

void ItemCodeCardDialog::prepareNew(const QString& code)
{
    m_logic.openNew(code);
    showCard();
}

void ItemCodeCardDialog::prepareChange(const QString& code, const QString& name, double vatRate)
{
    m_logic.openExisting(code, name, vatRate);
    showCard();
}

bool ItemCodeCardDialog::addCode(const QString& code)
{
    prepareNew(code);
    exec();
    return m_saved;
}

bool ItemCodeCardDialog::changeCode(const QString& code, const QString& name, double vatRate)
{
    prepareChange(code, name, vatRate);
    exec();
    return m_saved;
}

void ItemCodeCardDialog::save()
{
    // The widgets are copied first because save trims and checks the logic's own fields, not the
    // widgets.
    m_logic.code = m_code->text();
    m_logic.name = m_name->text();
    m_logic.vatRate = m_rate->value();
    if (!m_logic.save()) {
        // On a database error refusedField stays None, so no field takes focus and the card simply
        // stays open.
        if (m_logic.refusedField() == ItemCodeCardLogic::Field::Code)
            m_code->setFocus();
        else if (m_logic.refusedField() == ItemCodeCardLogic::Field::Name)
            m_name->setFocus();
        else if (m_logic.refusedField() == ItemCodeCardLogic::Field::Rate)
            m_rate->setFocus();
        return;
    }
    m_saved = true;
    closeWith(1);
}

void ItemCodeCardDialog::cancel()
{
    m_saved = false;
    closeWith(0);
}
