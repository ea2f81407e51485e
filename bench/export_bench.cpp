// Grid export of a large list: 100,000 rows of eight columns, three of them money columns, with
// borders, written to a workbook file. Needs no database.
#include "benchmark.h"
#include "platform/export/gridexport.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// A stock list made up on request, so that only the export is timed.
class StockListModel : public QAbstractTableModel {
public:
    // The row count is fixed, and every value is computed from the row number when asked, so no
    // table is held in memory.
    static constexpr int rows = 100000;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const int r = index.row();
        switch (index.column()) {
        case 0:
            return QStringLiteral("253.02.%1.%2")
                .arg(r % 30 + 1, 2, 10, QLatin1Char('0'))
                .arg(r % 97, 2, 10, QLatin1Char('0'));
        case 1:
            return QStringLiteral("Taşınır adı %1").arg(r % 3000);
        case 2:
            return QStringLiteral("ADET");
        case 3:
            return r % 12 + 1;
        case 4:
            return (r % 5000) * 1.37 + 0.25;
        case 5:
            return (r % 12 + 1) * ((r % 5000) * 1.37 + 0.25);
        case 6:
            return 100000 + r;
        default:
            return QDate(2026, 1, 1).addDays(r % 365);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList captions{"Taşınır Kodu", "Taşınır Adı", "Ölçü",     "Miktar",
                                          "Birim Fiyat",  "Tutar",       "Sicil No", "Tarih"};
        // value() gives an empty string for a section outside the eight captions.
        return captions.value(section);
    }
};

[[maybe_unused]] const int registered = Bench::add({
    QStringLiteral("grid export, 100,000 rows"),
    [](Bench::Context& c) {
        // Static, so the model is built once and shared by all three repeats.
        static const StockListModel model;
        ExportDescription d;
        d.title1 = QStringLiteral("TAŞINIR STOK LİSTESİ");
        d.borders = true;
        // One letter per exported column, in the order of the column list passed below.
        d.columnKinds = QStringLiteral("HHHEEEHH");
        const QString path = QDir(c.scratchDir).filePath(QStringLiteral("export-bench.xlsx"));
        QString error;
        // A failed export ends the whole program through qFatal, not just this scenario. On
        // success the file is removed, so each repeat writes a new one.
        if (!GridExport::writeWorkbook(model, {0, 1, 2, 3, 4, 5, 6, 7}, d, path, &error))
            qFatal("grid export failed: %s", qPrintable(error));
        QFile::remove(path);
    },
    {},
    3,
    false,
});

} // namespace
