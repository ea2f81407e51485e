#pragma once

#include "platform/db/dberror.h"

#include <QStringList>

class Session;

// The selectors every report window shares, without their widgets: spending unit, warehouse and
// month. A user bound to one unit gets that unit preselected and cannot change it.
//
// Choosing a unit by name keeps three values of the unit's row: its code and the code and name of
// its accounting unit. "TÜMÜ" clears the unit code only; the accounting unit values stay as they
// were. Choosing a warehouse by name keeps its code; "TÜMÜ" clears it.
class ReportSelectors {
public:
    explicit ReportSelectors(Session& session) : m_session(session) {}

    static QString all() { return QStringLiteral("TÜMÜ"); }
    // "TÜMÜ", "Ocak" … "Aralık"; entry n (1–12) is month n.
    static QStringList monthChoices();

    // Reads the unit and warehouse names and applies the user's unit binding.
    DbError load();

    QStringList unitChoices() const { return m_unitChoices; }
    // Offers only these unit names after "TÜMÜ" (a window listing the units that have what it
    // reports); the choice made stays.
    void setUnitChoices(const QStringList& names) { m_unitChoices = QStringList{all()} + names; }
    QStringList warehouseChoices() const { return m_warehouseChoices; }

    // True when the user is bound to a unit: the unit selector shows that unit and is disabled.
    bool unitLocked() const;

    // By the text of the selector. A bound user keeps the own unit whatever is asked.
    DbError chooseUnit(const QString& text);
    // By the unit code a caller hands over (a slip's unit); an empty code chooses "TÜMÜ".
    DbError chooseUnitCode(const QString& code);
    DbError chooseWarehouse(const QString& text);
    // 0 "TÜMÜ", 1–12 the months.
    void chooseMonth(int month) { m_month = month >= 1 && month <= 12 ? month : 0; }

    QString unitText() const { return m_unitText; }
    QString unitCode() const { return m_unitCode; }
    QString accountingCode() const { return m_accountingCode; }
    QString accountingName() const { return m_accountingName; }
    QString warehouseText() const { return m_warehouseText; }
    QString warehouseCode() const { return m_warehouseCode; }
    int month() const { return m_month; }
    QString monthText() const { return monthChoices().value(m_month); }

private:
    DbError lookUpUnit(const QString& name);

    Session& m_session;
    QStringList m_unitChoices{all()};
    QStringList m_warehouseChoices{all()};
    QString m_unitText = all();
    QString m_unitCode;
    QString m_accountingCode;
    QString m_accountingName;
    QString m_warehouseText = all();
    QString m_warehouseCode;
    int m_month = 0;
};
