#pragma once

#include <QString>
#include <QVariantList>

class ReportSelectors;

// The WHERE clause of a report query and its values, composed in the one order every report
// uses: the fixed part (the slip types read), then the chosen unit, the chosen warehouse, the
// item condition and the month. Every value is bound by position in the same order.
//
//   ReportFilter f(QStringLiteral("(T.TUR='G' OR T.TUR='Ç')"));
//   f.addSelections(selectors, {"T.BKOD", "T.AKOD", "T.TARIH"}, "TH.HESKOD = ?", {code});
//   query.exec(kSelect + f.where(), f.values());
class ReportFilter {
public:
    // Columns of the header the selections apply to; an empty name skips that selection.
    struct Columns {
        QString unit;
        QString warehouse;
        QString date;
    };

    explicit ReportFilter(const QString& fixedPart = {}) { add(fixedPart); }

    // Appends "AND condition" with its values (nothing for an empty condition).
    ReportFilter& add(const QString& condition, const QVariantList& values = {});
    // The selections in their order; the item condition goes between warehouse and month.
    ReportFilter& addSelections(const ReportSelectors& selectors, const Columns& columns,
                                const QString& itemCondition = {}, const QVariantList& itemValues = {});
    ReportFilter& addSelections(const QString& unitCode, const QString& warehouseCode, int month,
                                const Columns& columns, const QString& itemCondition = {},
                                const QVariantList& itemValues = {});

    // " WHERE …" or an empty text when there is no condition.
    QString where() const { return m_conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_conditions; }
    // The conditions alone, joined by AND.
    QString conditions() const { return m_conditions; }
    QVariantList values() const { return m_values; }

private:
    QString m_conditions;
    QVariantList m_values;
};
