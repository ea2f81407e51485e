#include "data/datasetgenerator.h"

QString DatasetGenerator::Summary::text() const
{
    return QStringLiteral("%1 units, %2 slips, %3 lines, %4 registry numbers, %5 custody lines")
        .arg(units)
        .arg(slips)
        .arg(lines)
        .arg(registryNumbers)
        .arg(custodyLines);
}

DbError DatasetGenerator::generate(QSqlDatabase, const Options&, Summary*)
{
    return {};
}
