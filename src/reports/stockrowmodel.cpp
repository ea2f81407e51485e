/*
 * Defines the stock list grid model: seven columns, each a header and a getter on a StockRow, with
 * an optional alignment and text colour, shown over the rows held by a StockListLogic.
 */
#include "reports/stockrowmodel.h"

#include "reports/reportnumbers.h"
#include "reports/stocklistlogic.h"

namespace {
// Right and vertically centred, used by all four quantity columns so their figures line up.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

StockRowModel::StockRowModel(StockListLogic& logic, QObject* parent)
    : RowTableModel<StockRow>(
          {
              {QStringLiteral("Birim"), [](const StockRow& r) { return r.unit; }},
              {QStringLiteral("Taşınır Kodu"), [](const StockRow& r) { return r.code; }},
              {QStringLiteral("Taşınır Adı"), [](const StockRow& r) { return r.name; }},
              {QStringLiteral("Giren Miktar"), [](const StockRow& r) { return ReportNumbers::quantity(r.entered); },
               kRight, [](const StockRow&) { return QColor(Qt::red); }},
              {QStringLiteral("Çıkan Miktar"), [](const StockRow& r) { return ReportNumbers::quantity(r.exited); },
               kRight},
              {QStringLiteral("Zimmet"), [](const StockRow& r) { return ReportNumbers::quantity(r.custody); }, kRight},
              {QStringLiteral("Stok Miktarı"), [](const StockRow& r) { return ReportNumbers::quantity(r.stock); },
               kRight, [](const StockRow&) { return QColor(Qt::blue); }},
          },
          parent)
{
    // Hands the model the address of the logic's own row list, so the logic has to stay alive
    // while this model uses it.
    setSource(&logic.rows());
    setToolTip(StockListLogic::gridHint);
}
