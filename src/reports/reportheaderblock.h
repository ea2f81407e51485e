#pragma once

#include "platform/report/reportband.h"

#include <QString>

class ReportSelectors;
class Session;

// The header block of the regulation's ledgers and statements, printed on every page as part of
// the page header: province and district, spending unit, warehouse, accounting unit, the item
// (name, code, measure) and the page number.
class ReportHeaderBlock {
public:
    struct Values {
        QString provinceName; // IL.ILADI of the settings' province
        QString districtName; // ILCE.ILCE of the settings' district
        QString provinceCode;
        QString districtCode;
        QString unitText; // the unit selector's text
        QString unitCode;
        QString warehouseText;
        QString warehouseCode;
        QString accountingName;
        QString accountingCode;
        QString itemName;
        QString itemCode;
        QString measure;

        QString placeName() const { return provinceName + QStringLiteral(" / ") + districtName; }
        QString placeCode() const { return provinceCode + QStringLiteral(" / ") + districtCode; }
    };

    // Place from the session's settings row, unit, warehouse and accounting unit from the
    // selectors; the item is the caller's.
    static Values values(const Session& session, const ReportSelectors& selectors);

    // The block as a band of the given width (mm). Item fields that vary per page or group may be
    // given as field names instead of fixed texts (itemFields: name, code, measure).
    static ReportBand band(const Values& values, double widthMm);
    static ReportBand band(const Values& values, double widthMm, const QStringList& itemFields);
    // The block added to a form's own page header, topMm below the band's top (under the form's
    // title); its page number stays at the top right of the band.
    static void addTo(ReportBand& band, const Values& values, double widthMm, double topMm);

    static constexpr double heightMm = 38;
};
