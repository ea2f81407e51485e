#pragma once

#include "custody/registrylines.h"
#include "platform/db/dberror.h"
#include "platform/report/memoryrowsource.h"

#include <QHash>
#include <QStringList>
#include <memory>

class Session;

// The registry list without its widgets: the filters with their choices, the rows, the custody
// panel of the current row, the rows of both printouts and of the workbook.
//
// A user bound to one spending unit sees that unit chosen and cannot choose another.
class RegistryListLogic {
public:
    explicit RegistryListLogic(Session& session);

    static const QString caption;   // "SİCİL LİSTELERİ"
    static const QString gridTitle; // "DAYANIKLI TAŞINIR SİCİL LİSTESİ"
    static QStringList kinds();     // "Tümü", "Demirbaş, Makine", "Taşıt, İş Makinesi"
    static QStringList usages();    // "Tümü", "Kullanımda", "Ambarda"
    static QStringList orders();    // "Hesap Kodu", "Hesap Adı", "Sicil No"
    static QString allUnits() { return QStringLiteral("Tümü"); }
    static QString allItems() { return QStringLiteral("   Tümü"); }

    // Reads the choices of the unit, name and code filters and applies the user's unit binding.
    DbError load();
    QStringList unitChoices() const { return m_unitChoices; }
    QStringList nameChoices() const { return m_nameChoices; }
    QStringList codeChoices() const { return m_codeChoices; }
    bool unitLocked() const;
    QString unitText() const { return m_unitText; }

    // Choices by their texts; the bound user keeps the own unit whatever is asked.
    void chooseKind(int index);
    void chooseUnit(const QString& text);
    void chooseName(const QString& text);
    void chooseCode(const QString& text);
    void chooseUsage(int index);
    void chooseOrder(int index);
    const RegistryListFilter& filter() const { return m_filter; }

    DbError refresh();
    const QList<RegistryRow>& rows() const { return m_rows; }
    // The row of a registry number (the first of several), or of a code; -1 if none.
    int rowOfNumber(int sicil) const;
    int rowOfCode(const QString& code) const;

    // The custody panel of a row: the custody records of its number in its unit; nothing for a
    // quantity below 1 or a code outside 253, 254 and 255; the records as fields for a quantity of
    // 1, as a grid for more.
    enum class Panel { None, VehicleFields, VehicleGrid, FixtureFields, FixtureGrid };
    static Panel panelOf(const RegistryRow& row);
    DbError readCustody(int row);
    Panel panel() const { return m_panel; }
    const QList<CustodyRecord>& custody() const { return m_custody; }

    // "Sicil Listesi": SICIL, HESKOD, ACIK, OLCU, MEVMIK, BFIYAT, FISNO, BIRIM, AMBAR per row.
    MemoryRowSource listRows() const;
    // "Detay Liste": BIRIM, HESKOD, ACIK, MIKTAR (as entered), SICIL and the unit's BKOD per row,
    // with the custody records of each number in the row's unit (readDetail() first).
    MemoryRowSource detailRows() const;
    DbError readDetail();
    std::shared_ptr<const RowSource> custodyRows(const QString& unit, const QString& code, int sicil) const;

    // The workbook: headings in row 1, one row per list row from row 2, a page break after the
    // last row.
    bool writeWorkbook(const QString& path, QString* error) const;

private:
    Session& m_session;
    RegistryListFilter m_filter;
    QList<RegistryRow> m_rows;
    QStringList m_unitChoices{allUnits()};
    QHash<QString, QString> m_unitCodes; // name → code (the first unit of that name)
    QString m_unitText = allUnits();
    QStringList m_nameChoices{allItems()};
    QHash<QString, QString> m_nameCodes; // name → the first code of that name
    QStringList m_codeChoices{allItems()};
    Panel m_panel = Panel::None;
    QList<CustodyRecord> m_custody;
    QHash<QString, QList<CustodyRecord>> m_allCustody;
};
