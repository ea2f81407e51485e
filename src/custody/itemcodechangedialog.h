#pragma once

#include "platform/ui/buttonclosedialog.h"

#include <functional>
#include <memory>

class DurableCodePickerDialog;
class QLineEdit;
class Session;

// "TAŞINIR KOD DEĞŞİKLİĞİ": shows the old code and name and takes the new code from the durable
// code picker (the button beside "Yeni Kod"). "F5-Değiş" hands the new code back, "F6-Vazgeç"
// nothing; the caller makes the change.
//
//   const QString code = dialog.ask(row.code, row.name);   // empty: nothing chosen
// Form TFRMHKDEG.
class ItemCodeChangeDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    // Picks a code and its name; false when nothing was chosen.
    using CodePicker = std::function<bool(QString* code, QString* name)>;

    explicit ItemCodeChangeDialog(Session& session, QWidget* parent = nullptr);
    ~ItemCodeChangeDialog() override;

    // Opens modally; the new code, or an empty text.
    QString ask(const QString& code, const QString& name);
    void prepare(const QString& code, const QString& name);

    void setCodePicker(CodePicker picker) { m_picker = std::move(picker); }
    void pickCode();
    void change(); // "F5-Değiş"
    void cancel(); // "F6-Vazgeç"
    QString newCode() const { return m_result; }

private:
    Session& m_session;
    QLineEdit *m_oldCode, *m_oldName, *m_newCode, *m_newName;
    CodePicker m_picker;
    std::unique_ptr<DurableCodePickerDialog> m_ownPicker;
    QString m_result;
};
