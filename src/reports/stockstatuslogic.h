#pragma once

#include "reports/reportselectors.h"
#include "reports/stockfigures.h"
#include "reports/stockpick.h"

#include <QHash>
#include <QStringList>

class Session;

// The stock status list and stock picker without its widgets: modes and captions, the inputs,
// the lots, the level colours and the selection rules.
//
// Modes, set by the opener before the window is shown:
//   0 main menu, kind free; 1 exit slips (consumables); 2 durable custody (fixtures);
//   3 vehicle custody (vehicles); 4 write-off and transfer slips (all durables);
//   5 searches of other lists: caption and kind stay as they were, locked.
// On return the mode is 1 when a lot was chosen and 0 otherwise.
class StockStatusLogic {
public:
    enum class Selection { Chosen, NotDetail, NoStock, NoRow, MovementList, Failed };
    enum class CodeColour { Plain, Account, Parent }; // maroon for accounts, red for parents

    explicit StockStatusLogic(Session& session);

    static QStringList kinds();          // texts of the "Taşınır Türü" choices, in StockKind order
    static QStringList orderings();      // "Sicil No", "Hesap Kodu", "Hesap Adı", "Birim Kodu"
    static const QString noStockMessage; // "DİKKAT! Stok Miktarı Yetersiz."
    // A code with codes under it gives CodePlan::notDetailMessage.
    static const QString gridHint; // "Seçmek İçin İlgili Hesap Üzerinde Çift Tıklayınız."

    // Opening in a mode; callers in modes 1–4 hand over their unit code.
    DbError open(int mode, const QString& unitCode = {});

    int mode() const { return m_mode; }
    QString caption() const { return m_caption; }
    bool kindLocked() const { return m_kindLocked; }
    bool registryShown() const { return query.kind != StockKind::Consumables; }

    ReportSelectors& selectors() { return m_selectors; }
    void setKind(StockKind kind);

    // Inputs other than the unit ("Hesap Kodu", "Hesap Adı", "Sicil No", "Sıralama",
    // "Ambarda Bulunan"); the unit comes from the selectors.
    LotQuery query;
    bool levelColoursOff = false; // "Düzey Drurumu"
    bool batchSearch = false;     // "Toplu Arama": search on Enter only

    // Reads the lots of the selectors (kind, unit, order, "Ambarda Bulunan") and narrows them by
    // the typed parts.
    DbError refresh();
    // Narrows the lots already read by the typed parts ("Hesap Kodu", "Hesap Adı", "Sicil No")
    // without asking the database: typing answers at once.
    void narrow();
    const QList<StockLot>& lots() const { return m_lots; }

    CodeColour codeColour(const QString& code);

    // The selection rules for a row (double-click, or Enter while "Toplu Arama" is off). In mode 0
    // a double-click opens the item movements instead (MovementList).
    Selection select(int row);
    QString selectionMessage(Selection selection) const;
    const StockPick& result() const { return m_result; }
    // Heading of the item movements window for a lot: code + " : " + name.
    static QString movementHeading(const StockLot& lot);
    // "ESC-Çıkış": nothing chosen.
    void leave() { m_mode = 0; }

private:
    Session& m_session;
    ReportSelectors m_selectors;
    int m_mode = 0;
    QString m_caption = QStringLiteral("TAŞINIR LİSTESİ");
    bool m_kindLocked = false;
    QList<StockLot> m_allLots; // as read for the selectors
    QList<StockLot> m_lots;    // narrowed by the typed parts
    QHash<QString, bool> m_parents;
    StockPick m_result;
    DbError m_lastError;
};
