#pragma once

#include "platform/report/reportdefinition.h"

#include <QDate>
#include <QString>

// The pieces the two custody forms (durables and vehicles) print alike: the title block, the
// place and unit boxes, the signature blocks and the release statement. Positions in millimetres
// on an A4 portrait page, 190 mm wide.
namespace CustodyFormParts {

ReportElement label(double x, double y, double w, double h, const QString& text);
ReportElement boxed(double x, double y, double w, double h, const QString& text);

// Form number at the right, title, the kind of goods below it, then slip number and date; 27 mm.
void addTitle(ReportBand& band, const QString& formNumber, const QString& title, const QString& goods, int fisno,
              const QDate& tarih);

struct PlaceAndUnit {
    QString place, placeCode;
    QString unitName, unitCode;
};
// The province/district and spending unit boxes from `y`; returns the y below them.
double addPlaceAndUnit(ReportBand& band, double y, const PlaceAndUnit& boxes);

struct Signers {
    QString officerName, officerTitle;
    QString receiverCaption, receiverName, receiverTitle;
};
// The officer's and the receiver's name, title and signature lines from `y`; 21 mm.
void addSigners(ReportBand& band, double y, const Signers& signers);

// "… zimmetten düşülmüştür." with the date and the officer's signature under it, from `y`; 21 mm.
void addReleaseStatement(ReportBand& band, double y);

} // namespace CustodyFormParts
