/*
 * Shows one entry slip's header read-only. The constructor lays out one line edit per caption from
 * EntrySlipDetail::emptyFields(). prepare() fills those edits for a record number from
 * EntrySlipDetail::read on the main connection. showSlip() runs prepare() and then the modal loop,
 * and value() finds a caption and returns the text shown under it.
 */
#include "slips/entryslipviewdialog.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/ui/messages.h"
#include "slips/entryslipdetail.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

EntrySlipViewDialog::EntrySlipViewDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("TFRMGIRDET"));
    setWindowTitle(QStringLiteral("TAŞINIR GİRİŞ BİLGİLERİ"));
    resize(620, 560);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const EntrySlipDetail::Field& f : EntrySlipDetail::emptyFields()) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        form->addRow(f.caption, edit);
        m_values << edit;
        m_captions << f.caption;
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

void EntrySlipViewDialog::prepare(int kayno)
{
    QList<EntrySlipDetail::Field> fields;
    if (DbError e = EntrySlipDetail::read(m_session.dm().mainConnection(), kayno, &fields))
        m_session.messages().show(e.text());
    // Fields go to edits by position, not by caption. If a failed read leaves no fields, the loop
    // does not run and the edits keep the previous slip's text.
    for (int i = 0; i < m_values.size() && i < fields.size(); ++i)
        m_values.at(i)->setText(fields.at(i).value);
}

void EntrySlipViewDialog::showSlip(int kayno)
{
    prepare(kayno);
    exec();
}

QString EntrySlipViewDialog::value(const QString& caption) const
{
    // indexOf returns the first matching caption, or -1 when there is none, which gives the empty
    // string.
    const int i = int(m_captions.indexOf(caption));
    return i >= 0 ? m_values.at(i)->text() : QString();
}
