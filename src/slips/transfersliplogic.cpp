/*
 * Carries the transfer slip's own rules on top of the write-off logic. receivingFault judges the
 * receiving side (GBKOD, GAKOD) against the slip's unit. quantityCheck and storeExtras both refuse
 * on that judgement, and the window uses the same fault to place the cursor. storeExtras then
 * keeps the slip number free in the receiving unit's scope, writes the mirror entry and finally
 * stores the DUSUM details, in that order.
 */
#include "slips/transfersliplogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "slips/slipnumbering.h"
#include "slips/transfermirror.h"

namespace {
// Reads the unit a slip belongs to. It is used on the mirror to see whether its receiving unit is
// about to change.
const char* const kUnitOfSlip = R"(
    SELECT BKOD FROM TISLEM WHERE KAYNO = ?)";
} // namespace

const QString TransferSlipLogic::noReceivingUnitMessage =
    QStringLiteral("DİKKAT! Gönderilen Harcama Birimini Seçmelisiniz.");
const QString TransferSlipLogic::noReceivingWarehouseMessage =
    QStringLiteral("DİKKAT! Gönderilen Taşınır Ambarını Seçmelisiniz.");
const QString TransferSlipLogic::ownUnitMessage =
    QStringLiteral("DİKKAT! Taşınır Kendi Harcama Birimine Devredilemez.");

TransferSlipLogic::TransferSlipLogic(Session& session) : WriteOffSlipLogic(session, SlipKind::Transfer) {}

bool TransferSlipLogic::registryEditable() const
{
    return m_session.user.isServiceUser();
}

// The checks run in a fixed order, so only the first fault is reported. A slip lacking both unit
// and warehouse gives Unit, and one sent to its own unit with no warehouse gives OwnUnit. All
// comparisons are on trimmed text.
TransferSlipLogic::ReceivingFault TransferSlipLogic::receivingFault() const
{
    const SlipHeader& h = m_store.header;
    const QString unit = h.text(QStringLiteral("GBKOD")).trimmed();
    if (unit.isEmpty())
        return ReceivingFault::Unit;
    if (unit == h.bkod().trimmed())
        return ReceivingFault::OwnUnit;
    if (h.text(QStringLiteral("GAKOD")).trimmed().isEmpty())
        return ReceivingFault::Warehouse;
    return ReceivingFault::None;
}

// None maps to an empty string, which every caller reads as no refusal. The trailing return covers
// values outside the enum.
QString TransferSlipLogic::receivingRefusal(ReceivingFault fault)
{
    switch (fault) {
    case ReceivingFault::None:
        return {};
    case ReceivingFault::Unit:
        return noReceivingUnitMessage;
    case ReceivingFault::Warehouse:
        return noReceivingWarehouseMessage;
    case ReceivingFault::OwnUnit:
        return ownUnitMessage;
    }
    return {};
}

// The receiving side is refused before the write-off check, so no registry lines get held for a
// transfer that fails here anyway.
QString TransferSlipLogic::quantityCheck()
{
    if (const QString refusal = receivingRefusal(receivingFault()); !refusal.isEmpty())
        return refusal;
    return WriteOffSlipLogic::quantityCheck();
}

// Both choices default to "D", the free-text "other" line, unlike the write-off's "Y" and "İ".
void TransferSlipLogic::newDetails()
{
    details.clear();
    details.insert(QStringLiteral("DUSNED"), QStringLiteral("D"));
    details.insert(QStringLiteral("DUSDUR"), QStringLiteral("D"));
}

QString TransferSlipLogic::numberTakenMessage(int fisno)
{
    return QStringLiteral("DİKKAT! %1 Numaralı Fiş Gönderilen Harcama Biriminde Kullanılmıştır; Devir Bu Birime "
                          "Gönderilemez.")
        .arg(fisno);
}

// Nothing is claimed before the first store, when there is no mirror yet, or while the mirror's
// unit already equals the receiving unit. Example: a transfer with number 12 whose receiving unit
// is changed from A to B must find entry number 12 free among B's entries. Otherwise the store is
// refused with numberTakenMessage.
DbError TransferSlipLogic::keepNumberAtReceiver()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    const int mirror = TransferMirror::mirrorOf(db, header().kayno(), &e);
    if (e || mirror == 0)
        return e;
    const QString before = Query::scalar(db, QString::fromUtf8(kUnitOfSlip), {mirror}, &e).toString().trimmed();
    const QString receiving = header().text(QStringLiteral("GBKOD")).trimmed();
    if (e || before == receiving)
        return e;
    // The mirror moves with the transfer's number: it is an entry slip of the new receiving unit.
    SlipNumbering numbering(m_session);
    const std::optional<bool> free =
        numbering.claimHeld({SlipKind::Entry, receiving, header().kayno(), {}}, header().fisno(), &e);
    // An empty optional means the claim itself failed and e carries the error; false means the
    // number is taken.
    if (!free)
        return e;
    return *free ? DbError{} : DbError::plain(numberTakenMessage(header().fisno()));
}

// The number must be checked before TransferMirror::write moves the mirror to the new receiving
// unit, and the details are stored last. Any error stops the steps after it.
DbError TransferSlipLogic::storeExtras()
{
    // The checks refuse it first; a store reached another way writes nothing either.
    if (const QString refusal = receivingRefusal(receivingFault()); !refusal.isEmpty())
        return DbError::plain(refusal);
    if (DbError e = keepNumberAtReceiver())
        return e;
    if (DbError e = TransferMirror::write(m_session.dm().mainConnection(), header(), lines()))
        return e;
    return storeDetails();
}
