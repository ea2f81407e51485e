#pragma once

#include "platform/db/dberror.h"
#include "reference/codeplanlogic.h"

#include <QList>
#include <QString>

class Session;

// The quick detail-code dialog ("HESAP KODU EKLEME") without its widgets: a new code under the
// main code a picker stood on, with its name and VAT rate. No audit row; the code stays in the
// session's transaction, so a slip being edited meanwhile is not committed with it.
//
//   ItemCodeAddLogic add(session);
//   add.open(picker.code(), picker.name());
//   add.setCode("150.01.01.01.09");   // lists the codes that begin with it
//   if (add.save()) picker.moveTo(add.code());
class ItemCodeAddLogic {
public:
    explicit ItemCodeAddLogic(Session& session) : m_session(session) {}

    static constexpr double defaultVatRate = 18.0;
    // The list under the code shows only while the code is shorter than this.
    static constexpr int listedBelow = 18;

    void open(const QString& mainCode, const QString& mainName);
    QString mainCode() const { return m_mainCode; }
    QString mainName() const { return m_mainName; }

    // The typed detail code; the list of existing codes beginning with it follows it.
    DbError setCode(const QString& code);
    QString code() const { return m_code; }
    const QList<PlanRow>& existing() const { return m_existing; }

    // "F5-Kayıt": the checks, then the code is written. False when refused or on an error.
    bool save();

    QString name;
    double vatRate = defaultVatRate;

private:
    Session& m_session;
    QString m_mainCode;
    QString m_mainName;
    QString m_code;
    QList<PlanRow> m_existing;
};
