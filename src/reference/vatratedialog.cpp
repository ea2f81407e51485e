/*
 * Modal dialog that collects an old and a new VAT rate and hands them to VatRateChangeLogic. run
 * calls prepare to preset the fields, then blocks in exec until confirm or cancel closes it.
 * m_changed is the only result the caller sees: it is cleared on every prepare and cancel and set
 * only after the logic applied and committed the change.
 */
#include "reference/vatratedialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
// Each rate box reads and shows numbers in Turkish form, with a comma before the decimals, and
// accepts 0 to 100 with two decimals and no step arrows.
QDoubleSpinBox* rateBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    box->setRange(0, 100);
    box->setDecimals(2);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}
} // namespace

VatRateDialog::VatRateDialog(Session& session, QWidget* parent) : ButtonCloseDialog(parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMKDVDEG"));
    setWindowTitle(QStringLiteral("KDV ORANI DEĞİŞİKLİĞİ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_old = rateBox(this);
    m_new = rateBox(this);
    form->addRow(QStringLiteral("Önceki Kdv Oranı  (%)"), m_old);
    form->addRow(QStringLiteral("Yeni Kdv Oranı (%)"), m_new);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Belirtilen Kdv oranları yeni oran ile değiştirilir."), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Onayla"), QKeySequence(Qt::Key_F5), [this] { confirm(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    layout->addLayout(buttons);
}

void VatRateDialog::prepare(double currentRate)
{
    // The result flag is cleared first, so a dialog opened again never reports the previous
    // change.
    m_changed = false;
    m_old->setValue(currentRate);
    // The new rate starts at zero, which apply refuses, so the user has to type one before F5
    // succeeds.
    m_new->setValue(0);
    m_new->setFocus();
}

bool VatRateDialog::run(double currentRate)
{
    prepare(currentRate);
    // The exec return value is ignored; m_changed is the only outcome returned.
    exec();
    return m_changed;
}

void VatRateDialog::confirm()
{
    m_logic.oldRate = m_old->value();
    m_logic.newRate = m_new->value();
    // A refused rate, a No or a database error leaves the dialog open with the values kept, so the
    // user can correct them.
    if (!m_logic.apply())
        return;
    m_changed = true;
    // closeWith(1) comes only after m_changed is set, so run already sees true when exec returns.
    closeWith(1);
}

void VatRateDialog::cancel()
{
    m_changed = false;
    closeWith(0);
}
