/*
 * Keeps the item-code card's state and writes it to the HPLAN plan table. openNew or openExisting
 * sets the mode, the original code and the editable fields; save then trims and checks them and
 * tests the code against HPLAN. It can move TASHAR and ZIMHAR lines to a changed code, inserts or
 * updates the row and writes an audit entry, all through one SaveUnit. m_original holds the code
 * as stored, so each later save compares against it.
 */
#include "reference/itemcodecardlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

#include <cmath>

namespace {

const char* const kCodeCount = R"(
    SELECT COUNT(HKOD) FROM HPLAN WHERE HKOD = ?)";

const char* const kInsert = R"(
    INSERT INTO HPLAN (HKOD, ACIK, KDV, TUR) VALUES (?, ?, ?, ''))";

// The WHERE matches the original code, so one statement renames the row and changes its name and
// rate together.
const char* const kUpdate = R"(
    UPDATE HPLAN SET HKOD = ?, ACIK = ?, KDV = ? WHERE HKOD = ?)";

// The code change carried to the lines: new code, old code.
const char* const kMoveLines = R"(
    UPDATE TASHAR SET HESKOD = ? WHERE HESKOD = ?)";

const char* const kMoveCustodyLines = R"(
    UPDATE ZIMHAR SET HESKOD = ? WHERE HESKOD = ?)";

} // namespace

void ItemCodeCardLogic::openNew(const QString& code)
{
    m_mode = Mode::New;
    // No original code exists for a new card; save reads m_original only in Change mode.
    m_original.clear();
    m_refused = Field::None;
    this->code = code;
    name.clear();
    vatRate = defaultVatRate;
}

void ItemCodeCardLogic::openExisting(const QString& code, const QString& name, double vatRate)
{
    m_mode = Mode::Change;
    m_original = code;
    m_refused = Field::None;
    this->code = code;
    this->name = name;
    this->vatRate = vatRate;
}

QString ItemCodeCardLogic::title() const
{
    return m_mode == Mode::New ? QStringLiteral("TAŞINIR KOD TANIMI (EKLEME)")
                               : QStringLiteral("TAŞINIR TANIMI (DEĞİŞİKLİK)");
}

bool ItemCodeCardLogic::save()
{
    Messages& messages = m_session.messages();
    // Trimming writes back into the public fields, so the caller sees the stored form, e.g. "
    // 150.01 " becomes "150.01".
    code = code.trimmed();
    name = name.trimmed();
    m_refused = Field::None;
    if (code.isEmpty()) {
        m_refused = Field::Code;
        messages.show(QStringLiteral("Dikkat! Kod Bilgisini Giriniz.."));
        return false;
    }
    if (name.isEmpty()) {
        m_refused = Field::Name;
        messages.show(QStringLiteral("Dikkat! Açıklama Bilgisini Giriniz.."));
        return false;
    }
    // The rate is a percentage; anything else (not a number, infinite, out of 0..100) would be
    // stored as nonsense or refused by the database.
    if (!std::isfinite(vatRate) || vatRate < 0 || vatRate > 100) {
        m_refused = Field::Rate;
        messages.show(QStringLiteral("Dikkat! KDV Oranı 0 ile 100 arasında olmalıdır.."));
        return false;
    }
    vatRate += 0.0; // -0 is stored and shown as 0
    // Only a change of the code itself, not of the name or rate, brings the duplicate check and
    // the question about lines.
    const bool changed = m_mode == Mode::Change && code != m_original;
    // A new code, and a code changed into another, must not be in the plan already.
    if (m_mode == Mode::New || changed) {
        DbError error;
        const QVariant count =
            Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kCodeCount), {code}, &error);
        if (error) {
            messages.show(error.text());
            return false;
        }
        if (count.toInt() > 0) {
            m_refused = Field::Code;
            messages.show(QStringLiteral("DİKKAT! Bu Kod Tanımı Mevcuttur.."));
            return false;
        }
    }
    bool moveLines = false;
    // A No still renames the plan row, but the slip and custody lines keep the old code.
    if (changed)
        moveLines = messages.ask(QStringLiteral("DİKKAT! Hesap kodunu değiştirdiniz. \n"
                                                "Taşınır işlemlerindeki tüm kodlar güncellenecektir.\n"
                                                "Onaylıyormusunuz...?")) == Messages::Answer::Yes;

    SaveUnit unit(m_session.dm());
    DbError e;
    // Lines are moved before the plan row is written; the first failing statement skips the rest
    // and its error is shown.
    if (moveLines) {
        e = unit.run(kMoveLines, {code, m_original});
        if (!e)
            e = unit.run(kMoveCustodyLines, {code, m_original});
    }
    if (!e)
        e = m_mode == Mode::New ? unit.run(kInsert, {code, name, vatRate})
                                : unit.run(kUpdate, {code, name, vatRate, m_original});
    if (e) {
        messages.show(e.text());
        return false;
    }
    AuditLog::writeAudit(m_session,
                         QStringLiteral(" H.Kodu:") + code + QStringLiteral(" Adı") + name + QStringLiteral(" Kdv:") +
                             QString::number(vatRate),
                         QStringLiteral("HPLAN"), m_mode == Mode::New ? AuditLog::Kind::New : AuditLog::Kind::Change);
    // Reached only after every statement and the audit call; each early return leaves the unit
    // unreleased.
    unit.release();
    // In Change mode a repeated save now compares against the new code and finds no change.
    m_original = code;
    return true;
}
