#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "slips/itemcodepickerlogic.h"

#include <memory>

class ItemCodeAddDialog;
class ItemCodeModel;
class QLineEdit;
class QPushButton;
class QTableView;
class Session;

// The window both item code pickers share: the two search boxes, the coloured code list, the
// choice by double-click or Enter, "F2-Kod Ekle" and "ESC-Çıkış". The mode tells the caller what
// happened: 1 a code was chosen (code(), name()), 0 the picker was left.
class ItemCodePickerBase : public ButtonCloseDialog {
    Q_OBJECT

public:
    ItemCodePickerBase(Session& session, ItemCodePickerLogic::Kind kind, QWidget* parent = nullptr);
    ~ItemCodePickerBase() override;

    // Opens modally on the code; true (mode 1) when a code was chosen.
    bool pick(const QString& code = {});
    // The opening steps without showing the window.
    void prepare(const QString& code = {});

    int mode() const { return m_mode; }
    QString code() const { return m_code; }
    QString name() const { return m_name; }

    ItemCodePickerLogic& logic() { return m_logic; }
    QLineEdit* codeField() const { return m_codeField; }
    QLineEdit* nameField() const { return m_nameField; }
    QTableView* grid() const { return m_grid; }

    // Double-click, or Enter in the list or a search box.
    void chooseCurrent();
    // "F2-Kod Ekle": a detail code under the current row's code; the list is read again and, when
    // a code was added, stands on it.
    void addCode();
    void moveTo(const QString& code);
    ItemCodeAddDialog& addDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void showError(const DbError& e);

    Session& m_session;
    ItemCodePickerLogic m_logic;
    ItemCodeModel* m_model;
    QLineEdit* m_codeField;
    QLineEdit* m_nameField;
    QTableView* m_grid;
    QPushButton* m_add;
    std::unique_ptr<ItemCodeAddDialog> m_addDialog;
    int m_mode = 0;
    QString m_code;
    QString m_name;
    bool m_filling = false;
    bool m_keepPreset = false; // the code box was entered on opening: its preset stays
};
