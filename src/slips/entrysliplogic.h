#pragma once

#include "platform/db/dberror.h"
#include "slips/slipwindowlogic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class ReportOutput;
class Session;

// The entry slip window ("TAŞINIR İŞLEM FİŞİ BİLGİLERİ (GİRİŞ)") without its widgets: the header
// and its choice lists, the line rules (item code, measure, VAT, registry numbers and their
// guards), the quantity check, the request import and the save, print and cancel commands. Every
// message goes through the session's message service.
class EntrySlipLogic : public SlipWindowLogic {
public:
    explicit EntrySlipLogic(Session& session);

    struct Choice {
        QVariant key;
        QString name;
        QString extra1; // firms: address; units: preparer; warehouses: official
        QString extra2; // firms: province; units: preparer's title; warehouses: title
        QString extra3; // firms: district
    };

    // Opening: the choice lists, then a new slip (mode 0) or the slip kayno (mode 1), the
    // counterpart list for the kind, the totals.
    DbError prepare(int mode, int kayno = 0);
    bool unitLocked() const;

    QList<Choice> kinds, firms, units, warehouses, measures;
    // Choice list of "Nereden Geldiği": the sending units for kind 8, else the firms.
    const QList<Choice>& counterparts() const { return counterpartIsUnit() ? units : firms; }
    bool counterpartIsUnit() const { return m_store.header.ceskod() == 8; }
    // Column "Nereden Geldiği" binds to (GBKOD or KURKOD).
    QString counterpartColumn() const;

    // Header changes.
    void setKind(int ceskod);
    void setCounterpart(const QVariant& key);
    QVariant counterpart() const { return m_store.header.value(counterpartColumn()); }
    QString counterpartName() const;
    // The unit changed: an empty control official takes the unit's preparer and title.
    void setUnit(const QString& bkod);
    QString firmAddress() const;
    QString firmCity() const;
    QString accountingUnitName() const;
    static QString kindText() { return QStringLiteral("GİRİŞ FİŞİ"); }

    // Lines.
    QString itemName(const QString& code) const { return m_names.value(code); }
    int appendLine() { return m_store.appendLine(); }
    enum class CodeResult { Taken, Refused, NeedsPicker };
    // A code typed on a line: validated against the plan (full length 21). NeedsPicker: the
    // detail message was shown, the window opens the item code picker filtered by the text.
    CodeResult typeCode(int row, const QString& code);
    // A code that passed (typed, picked or imported): registry number rule, measure, VAT rate.
    void takeCode(int row, const QString& code);
    bool registryEditable(int row) const;
    // Quantity, unit price, discount, VAT rate, VAT amount typed: VAT and totals recomputed. A
    // quantity not above 0, a negative price, discount or VAT amount, a rate outside 0..100 is
    // refused (false, after the message).
    enum class Field { Quantity, Price, Discount, Rate, Vat };
    bool setNumber(int row, Field field, Currency value);
    void setMeasure(int row, const QString& olcu);
    void setNote(int row, const QString& acik);
    // A registry number typed; false when refused (the line keeps its number). A cleared number
    // (0) is taken without the guards: the save issues the next one.
    bool typeRegistryNumber(int row, int sicil);
    // Before a stored durable line is edited; false (after the message) when its item is in custody.
    bool mayEdit(int row);
    // "Sil": deletes the line unless its item is in custody; totals recomputed.
    bool deleteLine(int row);

    // Quantity check of save and print: empty, or the refusal.
    static const QString belowIssuedMessage; // "DİKKAT! Girdiğiniz Miktar Ambardakinden Az Olamaz..."
    QString quantityCheck() override;

    // "Taşınır İsteklerinden Aktar": refused when the slip has a total; otherwise finder() picks a
    // request (0: none) whose header and lines come over.
    static const QString importNotEmptyMessage; // "DİKKAT! Aktarma işleminin … boş olmalıdır."
    static const QString importDoneMessage;     // "Aktarma işlemi sona erdi"
    bool importRequest(const std::function<int()>& finder);

    // The firm choices again (after a firm was added or chosen in the search).
    DbError reloadFirms();

protected:
    // The request the slip was made from is marked again.
    DbError afterReconnect() override;

private:
    DbError loadLists();

    QHash<QString, QString> m_names;
    int m_request = 0; // the request imported into the slip, 0: none
};
