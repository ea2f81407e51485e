#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "slips/slipwindowlogic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class ReportOutput;
class Session;

// The exit slip window ("TAŞINIR İŞLEM FİŞİ BİLGİLERİ (ÇIKIŞ)") without its widgets. Its lines
// are never typed: they come from the stock list or from an entry slip, and a line may not issue
// more than is available at its unit price.
//
// Available for a line = what entered at its code and price on entry slips − what left on other
// exit slips − what the slip's other lines of the same code and price take. (Counting the slip's
// own other lines keeps two lines of 6 from passing when only 6 are there.) Save and print count
// it with the entry lines of every code and price of the slip held (see
// SlipWindowLogic::holdEntryLines).
class ExitSlipLogic : public SlipWindowLogic {
public:
    explicit ExitSlipLogic(Session& session);

    struct Choice {
        QVariant key;
        QString name;
    };
    // What the stock list hands over for the current line.
    struct StockChoice {
        QString heskod;
        QString olcu;
        Currency available;
        Currency bfiyat;
        Currency iskonto;
        Currency kdvor;
    };

    // Opening: the choice lists, then a new slip (kind 10, the other unit = the slip's unit,
    // no related slip) or the slip kayno.
    DbError prepare(int mode, int kayno = 0);
    QList<Choice> kinds, units, warehouses, subUnits;
    static QString kindText() { return QStringLiteral("ÇIKIŞ FİŞİ"); }
    // The unit changed: an empty control official takes the unit's; the sub-units are reloaded.
    void setUnit(const QString& bkod);
    // The rate column is editable for the service user only.
    bool rateEditable() const;

    // The note of the entry line a line was taken from.
    QString entryNote(int row) const;

    // Available quantity of a line (see above).
    Currency available(int row, DbError* error = nullptr) const;
    static const QString tooMuchMessage; // "DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz..."
    // A quantity typed on a line: false (after the message) keeps the previous quantity. It must
    // be above 0; one not above the line's previous quantity is taken without the stock check.
    bool typeQuantity(int row, Currency quantity);
    enum class Field { Discount, Rate, Vat };
    // False (after the message) when refused: a negative discount or VAT amount, a rate outside
    // 0..100 (see SlipStore).
    bool setNumber(int row, Field field, Currency value);
    // The same typed into the grid as text: a text that is no number is refused with its message,
    // and a line that takes its value is left (see SlipWindowLogic::typeNumber).
    bool typeQuantityText(int row, const QString& text);
    bool typeNumberText(int row, Field field, const QString& text);
    // "Stok Listesi": the line takes the chosen lot, its quantity the available quantity.
    void takeStock(int row, const StockChoice& choice);

    // The check of save and print: empty, or the refusal.
    QString quantityCheck() override;

    // "Giriş Fişlerinden Aktar": refused when the slip has a total; finder() picks an entry slip
    // of the slip's unit (0: none) whose consumable lines come over.
    static const QString importNotEmptyMessage;
    static const QString importNothingMessage; // "Aktarılacak Hesap Bulunamadı"
    static const QString importDoneMessage;
    bool importEntrySlip(const std::function<int(const QString& bkod)>& finder);

    bool deleteLine(int row);
    // The sub-units of the slip's unit, again (after one was added).
    DbError loadSubUnits();

private:
    // The check's count as read through db: tooMuchMessage when a line takes more than is left.
    QString stockRefusal(QSqlDatabase db) const;
};
