#include "slips/transfersliplogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "slips/transfermirror.h"

TransferSlipLogic::TransferSlipLogic(Session& session) : WriteOffSlipLogic(session, SlipKind::Transfer) {}

bool TransferSlipLogic::registryEditable() const
{
    return m_session.user.isServiceUser();
}

void TransferSlipLogic::newDetails()
{
    details.clear();
    details.insert(QStringLiteral("DUSNED"), QStringLiteral("D"));
    details.insert(QStringLiteral("DUSDUR"), QStringLiteral("D"));
}

DbError TransferSlipLogic::storeExtras()
{
    if (DbError e = TransferMirror::write(m_session.dm().mainConnection(), header(), lines()))
        return e;
    return storeDetails();
}
