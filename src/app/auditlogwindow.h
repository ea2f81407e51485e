#pragma once

#include "app/auditviewerlogic.h"
#include "platform/ui/buttonclosedialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

// "KULLANICI  İZLEME": the audit log with its filters; closes through "ESC-Çıkış" only.
// Form TFRMIZLEM.
class AuditLogWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit AuditLogWindow(Session& session, QWidget* parent = nullptr);

    void run();
    // Fills the choices and queries once, as on opening.
    void prepare();
    void refresh();
    AuditViewerLogic& logic() { return m_logic; }
    QStandardItemModel* model() const { return m_model; }
    QLineEdit* dateField() const { return m_date; }
    QComboBox* kindFilter() const { return m_kind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fromFields();

    Session& m_session;
    AuditViewerLogic m_logic;
    QLineEdit* m_date;
    QCheckBox* m_devam;
    QComboBox* m_user;
    QComboBox* m_kind;
    QComboBox* m_section;
    QLineEdit* m_text;
    QComboBox* m_order;
    QTableView* m_grid;
    QStandardItemModel* m_model;
    QPlainTextEdit* m_full;
    bool m_filling = false;
};
