#pragma once

#include "platform/ui/buttonclosedialog.h"

#include <optional>

class QLineEdit;

// "ŞİFRE": asks one password; the field is cleared each time it opens.
// Form TFRMSIFRE.
class PasswordPromptDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit PasswordPromptDialog(QWidget* parent = nullptr);
    // The typed password, or nullopt for "Vazgeç".
    std::optional<QString> ask();

private:
    QLineEdit* m_password;
};
