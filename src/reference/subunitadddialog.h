#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/subunitlogic.h"

class QComboBox;
class QLineEdit;
class Session;

// "ŞUBE / DETAY EKLEME": adds one sub-unit to a spending unit from a document's window. The row
// waits in the open transaction, to be committed or rolled back with the document.
//
//   SubUnitAddDialog dialog(session, this);
//   if (const int bdkod = dialog.add(slip.bkod)) … // select the new sub-unit
// Form TFRMBDEKLE.
class SubUnitAddDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    SubUnitAddDialog(Session& session, QWidget* parent = nullptr);

    // Opens with the unit chosen; the new sub-unit's code, 0 when none was added.
    int add(const QString& bkod);
    void prepare(const QString& bkod);
    void save();
    int added() const { return m_added; }

    QComboBox* unitField() const { return m_unit; }
    QLineEdit* nameField() const { return m_name; }

private:
    Session& m_session;
    SubUnitLogic m_logic;
    QComboBox* m_unit;
    QLineEdit* m_name;
    int m_added = 0;
};
