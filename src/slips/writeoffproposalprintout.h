#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportdefinition.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

class Session;

// The write-off proposal and approval record (form 10, "KAYITTAN DÜŞME TEKLİF VE ONAY
// TUTANAĞI"): the lines of a write-off as the window holds them, the reasons with their marked
// boxes, and the commission's, the spending authority's and the top manager's signatures.
// Form TQRDUSTUT.
class WriteOffProposalPrintout {
public:
    struct Line {
        QString registryText; // code/yy/registry number
        QString name;
        QString olcu;
        Currency miktar;
        Currency bfiyat;
    };

    struct Head {
        QDate tarih;
        QString ilAdi, ilceAdi, ilkod, ilcekd;
        QString birimAdi, kurumKodu, bkod;
        QString muhasebeAdi, mkod;
        QString tkadsoy, tkgor;
        QVariantMap details; // the DUSUM row by column
        Currency quantityTotal;
        Currency general;
    };

    static QStringList fields(); // SIRA, KOD, ACIK, OLCU, MIKTAR, BFIYAT, TUTAR
    static MemoryRowSource rows(const QList<Line>& lines);
    static ReportDefinition definition(const Head& head);
    static PageModel render(const Head& head, const QList<Line>& lines);
    // The session's places and the unit's names and accounting unit.
    static DbError readUnit(const Session& session, const QString& bkod, Head* head);

    // The free text of the first reason's fifth line when it is not chosen.
    static const QString freeReasonDots;
    static const QString freeDisposalDots;
};
