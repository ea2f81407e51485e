/*
 * Surrounding spaces and letter case are ignored when reading the switch.
 */
#include "platform/report/reportoutput.h"

bool ReportOutput::previewRequested(const QString& previewSwitch)
{
    return previewSwitch.trimmed().compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
}
