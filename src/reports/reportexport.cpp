/*
 * Fills the kept description for one export and hands it back; title 3 and other fields stay as
 * the last export left them.
 */
#include "reports/reportexport.h"

ExportDescription& ReportExport::prepare(const QString& title1, const QString& title2, const QString& kinds)
{
    m_description.fileName = fileName;
    m_description.borders = true;
    m_description.title1 = title1;
    m_description.title2 = title2;
    QString merged = m_description.columnKinds;
    // Shorter stored kinds are padded with 'H' first: stored "E" with kinds "HEE" becomes "EHH",
    // then "HEE"; stored "EEEE" with kinds "H" gives "HEEE".
    if (merged.size() < kinds.size())
        merged = merged.leftJustified(kinds.size(), QLatin1Char('H'));
    for (int i = 0; i < kinds.size(); ++i)
        merged[i] = kinds.at(i);
    m_description.columnKinds = merged;
    return m_description;
}
