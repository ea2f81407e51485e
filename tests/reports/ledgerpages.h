#pragma once

// Reading a printed ledger back from its page model: the texts of one line, and the texts printed
// under a column heading.
#include "platform/report/pagemodel.h"

#include <QStringList>

namespace LedgerPages {

inline QString flat(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The texts of detail line `row` (0-based, over the whole report), left to right.
inline QStringList line(const PageModel& model, int row)
{
    QStringList texts;
    for (const PageItem& item : model.allItems(ReportBand::Type::Detail))
        if (item.row == row)
            texts << flat(item.text);
    return texts;
}

inline QString squeezed(QString text)
{
    return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
}

// The detail texts printed in the column of a heading (however it wraps), line by line, over
// every page.
inline QStringList column(const PageModel& model, const QString& heading)
{
    const QList<PageItem> heads = model.allItems(ReportBand::Type::ColumnHeader);
    const auto head = std::find_if(heads.begin(), heads.end(),
                                   [&](const PageItem& item) { return squeezed(item.text) == squeezed(heading); });
    if (head == heads.end())
        return {QStringLiteral("no heading ") + heading};
    QStringList texts;
    for (const PageItem& item : model.allItems(ReportBand::Type::Detail))
        if (qAbs(item.rectMm.left() - head->rectMm.left()) < 0.01)
            texts << flat(item.text);
    return texts;
}

} // namespace LedgerPages
