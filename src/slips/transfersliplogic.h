#pragma once

#include "slips/writeoffsliplogic.h"

// The inter-unit transfer window ("TAŞINIR BİRİMLER ARASI DEVİR BİLGİLERİ (ÇIKIŞ)") without its
// widgets: a write-off-like slip of kind "B" at the sending unit that moves durables to the
// receiving unit (GBKOD) and warehouse (GAKOD). Every store, on save or print, writes the mirror
// entry at the receiving unit as well (TransferMirror); F6 rolls both back together. Only the
// service user may type a registry number.
//
// Save and print refuse a transfer without a receiving unit or warehouse, and one to its own unit:
// its mirror would bring the goods nowhere, or back where they are.
class TransferSlipLogic : public WriteOffSlipLogic {
public:
    explicit TransferSlipLogic(Session& session);

    QString kindText() const override { return QStringLiteral("BİRİMLER ARASI DEVİR"); }
    bool registryEditable() const override;

    // What the receiving side lacks, for the window to put the cursor there.
    enum class ReceivingFault { None, Unit, Warehouse, OwnUnit };
    ReceivingFault receivingFault() const;
    static QString receivingRefusal(ReceivingFault fault);
    static const QString noReceivingUnitMessage;      // "DİKKAT! Gönderilen Harcama Birimini Seçmelisiniz."
    static const QString noReceivingWarehouseMessage; // "DİKKAT! Gönderilen Taşınır Ambarını Seçmelisiniz."
    static const QString ownUnitMessage;              // "DİKKAT! Taşınır Kendi Harcama Birimine Devredilemez."

    // The receiving side first, then the registry numbers of the write-off.
    QString quantityCheck() override;

    // A stored transfer sent to another unit keeps its number, which must be free there too.
    static QString numberTakenMessage(int fisno);

protected:
    void newDetails() override;
    DbError storeExtras() override;

private:
    // The number claimed in the scope of a receiving unit other than the stored mirror's.
    DbError keepNumberAtReceiver();
};
