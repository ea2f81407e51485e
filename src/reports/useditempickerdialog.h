#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reports/useditempickerlogic.h"

class QLineEdit;
class QStandardItemModel;
class QTableView;
class Session;

// The used-item picker: the item codes that occur on slip lines, for the ledgers, the statements
// and the registry list.
//
//   if (picker.pick("1")) { code = picker.code(); name = picker.name(); }
// Form TFRMHESBUL5.
class UsedItemPickerDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit UsedItemPickerDialog(Session& session, QWidget* parent = nullptr);

    // Opens modally in the picker mode; true (mode value 1) when an item was chosen.
    bool pick(const QString& pickerMode);
    // The opening steps without showing: caption, focus on the name, search.
    void prepare(const QString& pickerMode);

    int mode() const { return m_mode; }
    QString code() const { return m_code; }
    QString name() const { return m_name; }

    UsedItemPickerLogic& logic() { return m_logic; }
    QLineEdit* codeField() const { return m_codeField; }
    QLineEdit* nameField() const { return m_nameField; }
    QTableView* grid() const { return m_grid; }

    void search();
    void chooseCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
    UsedItemPickerLogic m_logic;
    QLineEdit* m_codeField;
    QLineEdit* m_nameField;
    QTableView* m_grid;
    QStandardItemModel* m_model;
    int m_mode = 0;
    QString m_code;
    QString m_name;
    bool m_clearing = false;
};
