/*
 * Checks the two VAT rates and, after a Yes, rewrites every HPLAN row at the old rate to the new
 * one in one committed save unit; any error is shown and reported as false.
 */
#include "reference/vatratechangelogic.h"

#include "data/session.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {

const char* const kChangeRate = R"(
    UPDATE HPLAN SET KDV = ? WHERE KDV = ?)";

} // namespace

bool VatRateChangeLogic::apply()
{
    Messages& messages = m_session.messages();
    // Zero counts as "not given", so neither the old nor the new rate can be zero.
    if (oldRate == 0) {
        messages.show(QStringLiteral("Dikkat! Değiştirmek istediğiniz oranı belirtmelisiniz"));
        return false;
    }
    if (newRate == 0) {
        messages.show(QStringLiteral("Dikkat! Yeni oranı girmelisiniz.."));
        return false;
    }
    // The question comes only after both rates pass, so a No never touches the database.
    if (messages.ask(QStringLiteral("DİKKAT! Bütün Kdv Oranları Yenisi ile Değiştirilecektir. \n"
                                    "Onaylıyormusunuz...?")) != Messages::Answer::Yes)
        return false;
    SaveUnit unit(m_session.dm());
    // Parameters go new rate first, then old rate, to match the SET and WHERE order: old 18 and
    // new 20 run as SET KDV = 20 WHERE KDV = 18.
    DbError e = unit.run(kChangeRate, {newRate, oldRate});
    // The commit happens only when the update succeeded; one error check then covers both steps.
    if (!e)
        e = unit.commit();
    if (e) {
        messages.show(e.text());
        return false;
    }
    return true;
}
