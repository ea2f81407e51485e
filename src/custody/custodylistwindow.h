#pragma once

#include "custody/custodylistlogic.h"
#include "platform/db/rowtablemodel.h"
#include "reports/reportwindow.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// "ZİMMET İŞLEMLERİ": the custody documents, assignments or releases, with their filters; new
// documents, changes, releases, deletion and the custody list printouts.
// Form TFRMZIMLST.
class CustodyListWindow : public ReportWindow {
    Q_OBJECT

public:
    // Opens the document window of the kind ("D", "T") in mode 0 (new) or 1 (kayno); returns the
    // record number saved, 0 when cancelled.
    using DocumentOpener = std::function<int(const QString& tur, int mode, int kayno)>;
    // Opens the release window of the kind for the document; true when a release was saved.
    using ReleaseOpener = std::function<bool(const QString& tur, int kayno)>;

    explicit CustodyListWindow(Session& session, QWidget* parent = nullptr);

    void setDocumentOpener(DocumentOpener opener) { m_documentOpener = std::move(opener); }
    void setReleaseOpener(ReleaseOpener opener) { m_releaseOpener = std::move(opener); }
    void setRegistryListOpener(std::function<void()> opener) { m_registryListOpener = std::move(opener); }

    CustodyListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<CustodyListRow>* model() const { return m_model; }
    QWidget* filterField(const QString& caption) const;
    QPushButton* releaseButton() const { return m_releaseButton; }
    QString title() const;

    void addDocument(const QString& tur); // "F2-Fiş Ekle"
    void change();                        // "F4-Değiştir", double-click
    void release();                       // "Zimmetten Düşüm İşlemi"
    void remove();                        // "F10-Sil"
    void printList(bool byReceiver);      // "Toplu Yazdır", "Detaylı Yazdır"
    void goToNumber();                    // Enter under "Fiş No"
    void requery(int kayno = 0);

protected:
    void fill() override;

private:
    void build();
    void fromFilters();
    void showChoices();
    int currentRow() const;

    CustodyListLogic m_logic;
    DocumentOpener m_documentOpener;
    ReleaseOpener m_releaseOpener;
    std::function<void()> m_registryListOpener;
    QComboBox* m_process = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_receiver = nullptr;
    QLineEdit* m_plate = nullptr;
    QComboBox* m_subUnit = nullptr;
    QComboBox* m_order = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_title = nullptr;
    QTableView* m_grid = nullptr;
    RowTableModel<CustodyListRow>* m_model = nullptr;
    QPushButton* m_releaseButton = nullptr;
    bool m_syncing = false;
};
