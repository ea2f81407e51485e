#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/codeplanlogic.h"

#include <memory>

class ItemCodeCardDialog;
class QLineEdit;
class QTableView;
class Session;
class VatRateDialog;

// "TAŞINIR KOD TANIMLARI": the item code plan with its levels in columns, searched by code or by
// name. "F2-Kod Ekle" opens the code card for a new code under the current one, "F4-Değiştir"
// (or a double-click) for the current code, "Kayıt Sil" deletes an unused code, "Kdv Oranı"
// changes a VAT rate on every code that has it; the list then comes back on the code.
//
//   window.run();
// Form TFRMHESKOD.
class CodePlanWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit CodePlanWindow(Session& session, QWidget* parent = nullptr);
    ~CodePlanWindow() override;

    void run();
    // The opening steps without showing the window.
    void prepare();

    void addCode();       // "F2-Kod Ekle"
    void changeCode();    // "F4-Değiştir"
    void removeCode();    // "Kayıt Sil"
    void changeVatRate(); // "Kdv Oranı"

    // Requery and stand on the code (or the nearest row).
    void moveTo(const QString& code);

    CodePlanLogic& logic() { return m_logic; }
    QLineEdit* codeField() const { return m_codeField; }
    QLineEdit* nameField() const { return m_nameField; }
    QTableView* grid() const { return m_grid; }
    ItemCodeCardDialog& card();
    VatRateDialog& vatRate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PlanRow* current() const;
    void showRows();
    void showError(const DbError& e);

    Session& m_session;
    CodePlanLogic m_logic;
    RowTableModel<PlanRow>* m_model;
    QLineEdit* m_codeField;
    QLineEdit* m_nameField;
    QTableView* m_grid;
    std::unique_ptr<ItemCodeCardDialog> m_card;
    std::unique_ptr<VatRateDialog> m_vatRate;
    bool m_filling = false;
};
