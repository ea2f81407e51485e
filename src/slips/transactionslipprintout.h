#pragma once

#include "platform/db/dberror.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportdefinition.h"
#include "slips/sliptypes.h"

class Session;
class SlipStore;

// The transaction slip printout (form 5, "TAŞINIR İŞLEM FİŞİ") of the entry, exit, write-off and
// transfer slips: one A4 portrait page of header, a line list of at least 22 rows grouped by the
// first nine characters of the item code with VAT and total rows, and the two signature blocks.
// Form TQRTISLEM.
class TransactionSlipPrintout {
public:
    // A slip line as the print reads it (lines whose code is not in the plan are not printed).
    struct Line {
        QString heskod;
        QString acik; // item name
        int sicil = 0;
        QString olcu;
        Currency miktar;
        Currency bfiyat;
        Currency toplam; // MIKTAR × BFIYAT
        Currency kdv;
    };

    // The header values the form prints.
    struct Head {
        SlipKind kind = SlipKind::Entry;
        QDate tarih;
        int fisno = 0;
        QString ilAdi, ilceAdi, ilkod, ilcekd;
        QString birimAdi, kurumKodu, bkod;
        QString ambarAdi, akod;
        QString muhasebeAdi, mkod;
        QDate mktar;
        QString mksay;
        QDate beltar;
        QString belsay;
        QString cesit;
        QString nereden;                            // entry: the firm or the sending unit
        QString kime;                               // exit side: person and identity number
        QString nereye;                             // exit: the sub-unit; write-off: the firm
        QString gBirimAdi, gbkod, gAmbarAdi, gakod; // transfer slips
        QString tkadsoy, tkgor, tesadsoy, tesgor;
        int lineCount = 0;
        Currency general;
    };

    static constexpr int listRows = 22;
    static QStringList fields(); // HARNO, HESKOD, SICILTEXT, ACIK, OLCU, MIKTAR, BFIYAT, TOPLAM

    // The print list (the slip's rows of GECFIS, kept in memory): item rows numbered 1, 2, 3 …,
    // "KDV" and "TOPLAM" rows after each group, the closing rows of the slip kind, filler rows.
    static MemoryRowSource printList(SlipKind kind, const QList<Line>& lines, const SlipTotals& totals,
                                     const QDate& beltar);
    // The registry text of a line: entry slips code/yy/number, the others the number alone.
    static QString registryText(SlipKind kind, const QString& heskod, int sicil, const QDate& beltar);

    static ReportDefinition definition(const Head& head);

    // Reads the stored slip of the store and lays the printout out.
    static PageModel render(const Session& session, const SlipStore& store, DbError* error);
    static DbError readLines(const Session& session, int kayno, QList<Line>* lines);
    static DbError readHead(const Session& session, const SlipStore& store, Head* head);
};
