#pragma once

#include "slips/writeoffsliplogic.h"

// The inter-unit transfer window ("TAŞINIR BİRİMLER ARASI DEVİR BİLGİLERİ (ÇIKIŞ)") without its
// widgets: a write-off-like slip of kind "B" at the sending unit that moves durables to the
// receiving unit (GBKOD) and warehouse (GAKOD). Every store, on save or print, writes the mirror
// entry at the receiving unit as well (TransferMirror); F6 rolls both back together. Only the
// service user may type a registry number.
class TransferSlipLogic : public WriteOffSlipLogic {
public:
    explicit TransferSlipLogic(Session& session);

    QString kindText() const override { return QStringLiteral("BİRİMLER ARASI DEVİR"); }
    bool registryEditable() const override;

protected:
    void newDetails() override;
    DbError storeExtras() override;
};
