#pragma once

#include "custody/custodyreleaselogic.h"
#include "platform/ui/buttonclosedialog.h"

#include <QHash>

class DateField;
class PrinterDialog;
class QLineEdit;
class QPlainTextEdit;
class LineGridModel;
class QTableView;

// The release windows: "DEMİRBAŞ ZİMMET DÜŞÜM İŞLEMLERİ" (the document's lines as a list; rows that
// stay in custody are removed with "Kayıt Sil") and "TAŞIT, İŞ MAKİNESİ ZİMMET DÜŞÜM İŞLEMLERİ" (the
// vehicle and its condition at return). F5 releases and closes, F6 cancels and closes, F7 prints
// the release form without saving.
// Forms TFRMDEMDUS (durables) and TFRMTASDUS (vehicles).
class CustodyReleaseWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    CustodyReleaseWindow(Session& session, bool vehicle, PrinterDialog& printerDialog, QWidget* parent = nullptr);

    // Releases the assignment kayno, or shows the release document kayno; true when saved.
    bool run(int kayno);
    void prepare(int kayno);

    void save();
    void cancel();
    void print();
    void removeCurrentRow(); // "Kayıt Sil"

    CustodyReleaseLogic& logic() { return m_logic; }
    QWidget* field(const QString& caption) const { return m_fields.value(caption); }
    QTableView* grid() const { return m_grid; }
    LineGridModel* rowModel() const { return m_model; }
    bool saved() const { return m_saved; }

private:
    void build();
    void showDocument();
    void showRows();
    void collect();
    QLineEdit* text(const QString& caption) const;

    Session& m_session;
    PrinterDialog& m_printerDialog;
    const bool m_vehicle;
    CustodyReleaseLogic m_logic;
    QHash<QString, QWidget*> m_fields;
    DateField* m_releaseDate = nullptr;
    QPlainTextEdit* m_handOver = nullptr;
    QPlainTextEdit* m_atReturn = nullptr;
    QTableView* m_grid = nullptr;
    LineGridModel* m_model = nullptr;
    bool m_filling = false;
    bool m_saved = false;
};
