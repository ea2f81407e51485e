#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/itemcodeaddlogic.h"

class QDoubleSpinBox;
class QLineEdit;
class QTableView;
class Session;

// "HESAP KODU EKLEME": a new detail code under the code a picker stood on. While the typed code
// is short, the codes that already begin with it are listed under it. "F5-Kayıt" adds the code
// and closes; "F6-Vazgeç" closes.
//
//   const QString code = dialog.ask(picker.code(), picker.name());   // empty: nothing added
// Form TFRMKODEKLE.
class ItemCodeAddDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit ItemCodeAddDialog(Session& session, QWidget* parent = nullptr);

    // Opens modally; the added code, or an empty text.
    QString ask(const QString& mainCode, const QString& mainName);
    void prepare(const QString& mainCode, const QString& mainName);

    void save();   // "F5-Kayıt"
    void cancel(); // "F6-Vazgeç"

    QString addedCode() const { return m_added; }
    ItemCodeAddLogic& logic() { return m_logic; }
    QLineEdit* codeField() const { return m_code; }
    QLineEdit* nameField() const { return m_name; }
    QDoubleSpinBox* rateField() const { return m_rate; }
    QTableView* existingList() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showExisting();

    Session& m_session;
    ItemCodeAddLogic m_logic;
    QLineEdit* m_mainCode;
    QLineEdit* m_mainName;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QDoubleSpinBox* m_rate;
    QTableView* m_list;
    RowTableModel<PlanRow>* m_model;
    QString m_added;
};
