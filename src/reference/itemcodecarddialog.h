#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/itemcodecardlogic.h"

class QDoubleSpinBox;
class QLineEdit;
class Session;

// The code card: adds a code, or changes a code with its name and VAT rate. "F5-Kayıt" saves
// and closes, "F6-Vazgeç" closes.
//
//   if (card.addCode(current.code)) list.moveTo(card.logic().code);
// Form TFRMHESBIL.
class ItemCodeCardDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit ItemCodeCardDialog(Session& session, QWidget* parent = nullptr);

    // Open modally; true when the card was saved.
    bool addCode(const QString& code);
    bool changeCode(const QString& code, const QString& name, double vatRate);
    // The opening steps without showing the window.
    void prepareNew(const QString& code);
    void prepareChange(const QString& code, const QString& name, double vatRate);

    void save();   // "F5-Kayıt"
    void cancel(); // "F6-Vazgeç"

    ItemCodeCardLogic& logic() { return m_logic; }
    QLineEdit* codeField() const { return m_code; }
    QLineEdit* nameField() const { return m_name; }
    QDoubleSpinBox* rateField() const { return m_rate; }

private:
    void showCard();

    ItemCodeCardLogic m_logic;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QDoubleSpinBox* m_rate;
    bool m_saved = false;
};
