#pragma once

#include "platform/ui/buttonclosedialog.h"

#include <QList>

class QLineEdit;
class Session;

// "TAŞINIR GİRİŞ BİLGİLERİ": the header of one entry slip, read-only; "ESC-Çıkış" closes it.
// Form TFRMGIRDET.
class EntrySlipViewDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit EntrySlipViewDialog(Session& session, QWidget* parent = nullptr);

    void showSlip(int kayno);
    void prepare(int kayno);
    // The value shown under a caption ("" when there is no such caption).
    QString value(const QString& caption) const;

private:
    Session& m_session;
    QList<QLineEdit*> m_values;
    QStringList m_captions;
};
