#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "slips/slipwindowlogic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class ReportOutput;
class Session;

// The write-off slip window ("TAŞINIR KAYITTAN DÜŞÜM BİLGİLERİ (ÇIKIŞ)") without its widgets: a
// slip of kind "K" that takes durable lots off the books, one registry number a line, with its
// details row in DUSUM (reasons, commission, signatures). Lines come from the stock list only;
// quantity, registry number and VAT amount are typed. The slip continues its unit's numbers, as
// every slip of the unit does (SlipNumbering).
//
// What a line may take, at its code and unit price over all units: what entered on entry and
// opening slips − what left on exit and transfer slips − what other write-offs took − what the
// slip's other lines take. A registry number taken from the stock list may leave the slip's unit
// only as often as it came into it: save and print refuse a line whose number another write-off
// or transfer already took, counted inside the save with the number's entry lines held (see
// SlipWindowLogic::holdEntryLines).
class WriteOffSlipLogic : public SlipWindowLogic {
public:
    explicit WriteOffSlipLogic(Session& session);

    struct Choice {
        QVariant key;
        QString name;
    };
    // What the stock list hands over for a line.
    struct StockChoice {
        QString heskod;
        QString olcu;
        int registry = 0;
        Currency quantity;
        Currency bfiyat;
        Currency kdvor;
    };

    // Opening: the choice lists, then a new slip with its new details row, or the slip kayno
    // with its details as stored.
    DbError prepare(int mode, int kayno = 0);
    QList<Choice> kinds, units, warehouses, firms;
    // The firm choices again (after a firm was added).
    DbError reloadFirms();
    // Shown for TUR: "ÇIKIŞ FİŞİ (DÜŞÜM)".
    virtual QString kindText() const { return QStringLiteral("ÇIKIŞ FİŞİ (DÜŞÜM)"); }
    void setUnit(const QString& bkod);

    // --- Details (DUSUM) -------------------------------------------------------------------
    // The details row by column (DUSNED, DUSDUR, DUSACK1, DUSACK2, KBAS, KGOR, UYE, UGOR, HYET,
    // HGOR, UST, USGOR).
    QVariantMap details;
    static const QStringList& detailColumns();
    static QStringList firstReasons();  // "Yıpranmış ve Hurdalaşmış" … "Diğer"
    static QStringList secondReasons(); // "İmha Edilmek" … "Diğer"
    // A reason is stored as the first letter of its text; a code shows as its text again.
    static QString reasonCode(const QString& text);
    static QString reasonText(const QStringList& reasons, const QString& code);

    // --- Lines -----------------------------------------------------------------------------
    // "Stok Listesi": the line takes the lot: its registry number in SICIL and ESICIL, its
    // remaining quantity, price and rate, the VAT of the rate.
    void takeStock(int row, const StockChoice& choice);
    Currency available(int row, DbError* error = nullptr) const;
    static const QString tooMuchMessage; // "DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz..."
    // A typed quantity: false (after the message) keeps the previous one. The VAT follows.
    bool typeQuantity(int row, Currency quantity);
    // A typed VAT amount, kept as typed (to two decimals).
    bool typeVat(int row, Currency vat);
    // The same typed as text: a text that is no number is refused with its message, and a line
    // that takes its value is left (see SlipWindowLogic::typeNumber). An empty registry number
    // is 0; a VAT amount typed as it stands changes nothing.
    bool typeQuantityText(int row, const QString& text);
    bool typeVatText(int row, const QString& text);
    bool typeRegistryText(int row, const QString& text);
    // A typed registry number: SICIL changes, ESICIL keeps the number the lot came with.
    virtual bool registryEditable() const { return true; }
    // A number below 0 is refused with its message.
    bool typeRegistry(int row, int sicil);
    static const QString negativeRegistryMessage; // "DİKKAT! Sicil numarası eksi olamaz."
    // The registry text of the proposal record: code/yy/ESICIL, yy from the document date of the
    // entry the number came in with.
    QString registryText(int row) const;

    // Save and print refuse a line whose registry number already left the books.
    QString quantityCheck() override;
    static QString alreadyTakenMessage(int registry);

    // "Teklif Tutanağı Yazdır": the year of the slip date, the printer dialog, the proposal
    // record of the lines in the window. Nothing is stored.
    bool printProposal(ReportOutput& output);

protected:
    WriteOffSlipLogic(Session& session, SlipKind kind);
    // New details of the window's kind: reasons "Y" and "İ" for a write-off.
    virtual void newDetails();
    // The details row (and, for a transfer, the mirror entry) inside the slip's store.
    virtual DbError storeExtras();
    DbError storeDetails();

private:
    DbError loadDetails();
    // The first line whose number has left the unit as read through db, as its refusal; or empty.
    QString registryRefusal(QSqlDatabase db) const;
};
