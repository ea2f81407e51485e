#pragma once

#include "platform/db/dberror.h"
#include "slips/sliptypes.h"

#include <QList>
#include <QSqlDatabase>

// The mirror entry of an inter-unit transfer: an entry slip ("G", kind 8) at the receiving unit
// and warehouse with the transfer's lines, so that the goods and their registry numbers move from
// one unit to the other in one save. The two headers point at each other through ILGNO.
//
// Its header is written at the transfer's first store; every later store writes its lines again
// from the transfer's, keeps its TUTAR and KDV equal to them, and moves its date, receiving unit,
// warehouse and accounting unit with the transfer's. Each mirror line carries
// the registry number the transfer line took from the stock list (ESICIL) as its SICIL.
class TransferMirror {
public:
    // Writes or rewrites the mirror of the stored transfer and links the two; the transfer's
    // ILGNO in memory follows. Runs inside the transfer's store.
    static DbError write(QSqlDatabase db, SlipHeader& transfer, const QList<SlipLine>& lines);

    // The mirror of a transfer: the slip its ILGNO names when that slip is an entry pointing
    // back; 0 when there is none.
    static int mirrorOf(QSqlDatabase db, int transferKayno, DbError* error);

    // The transfer a mirror entry belongs to: the "B" slip its ILGNO names, pointing back; 0 when
    // the entry is no mirror.
    static int transferOf(QSqlDatabase db, int mirrorKayno, DbError* error);
    // A mirror goes only with its transfer.
    static const QString mirrorDeletionMessage;

    // Whether the receiving unit already used what the mirror brought: issued, written off or
    // transferred on by another slip, or put in custody.
    static bool usedAtReceiver(QSqlDatabase db, int mirrorKayno, DbError* error);
    static const QString usedMessage;

    // Deletes the mirror's lines and header.
    static DbError remove(QSqlDatabase db, int mirrorKayno);
};
