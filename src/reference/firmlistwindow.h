#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/firmlistlogic.h"

#include <memory>

class FirmCardDialog;
class FirmSearchDialog;
class QComboBox;
class QTableView;
class Session;

// "CARİ HESAP LİSTESİ": the firms and institutions, filtered by kind, province and activity and
// sorted by name, contact or place. F2 adds, F4 (or a double-click) changes, F10 deletes a firm
// that nothing names, F3 searches, Esc closes. A saved card is committed at once.
// Form TFRMCARLST.
class FirmListWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    FirmListWindow(Session& session, QWidget* parent = nullptr);
    ~FirmListWindow() override;

    void run();
    // Fills the choices, reads the list and moves to the firm (the first row when not listed).
    void prepare(int fkod = 0);
    void requery(int fkod = 0);
    void add();
    void change();
    void remove();
    void search();

    FirmListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<FirmListLogic::Row>* model() const { return m_model; }
    // "Tür", "İli", "Faaliyeti", "Sıralama".
    QComboBox* filter(const QString& caption) const;
    FirmCardDialog& card();
    FirmSearchDialog& searchDialog();
    int currentFirm() const;

private:
    void afterCard(int saved, int fallback);

    Session& m_session;
    FirmListLogic m_logic;
    QComboBox* m_kind;
    QComboBox* m_province;
    QComboBox* m_activity;
    QComboBox* m_order;
    RowTableModel<FirmListLogic::Row>* m_model;
    QTableView* m_grid;
    std::unique_ptr<FirmCardDialog> m_card;
    std::unique_ptr<FirmSearchDialog> m_search;
    bool m_filling = false;
};
