#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QString>

class Session;

// One row of the item code plan as the code list shows it.
struct PlanRow {
    QString code;
    QString name;
    double vatRate = 0;
};

// The code list ("TAŞINIR KOD TANIMLARI") without its widgets: two search boxes over the plan,
// code and name (the box last entered searches), and the deletion of a code.
//
//   CodePlanLogic plan(session);
//   plan.type(CodePlanLogic::Key::Name, "kalem");   // names compared upper-cased, Turkish rules
//   plan.remove(plan.rows().at(i));                  // asks, refuses a used code, writes the audit row
class CodePlanLogic {
public:
    enum class Key { Code, Name };

    explicit CodePlanLogic(Session& session) : m_session(session) {}

    // A box was entered: it is cleared and its search becomes the active one.
    DbError enter(Key key);
    // The active box's text changed (the box is made the active one).
    DbError type(Key key, const QString& text);
    DbError search();

    Key key() const { return m_key; }
    const QList<PlanRow>& rows() const { return m_rows; }
    // The row of the code, or -1.
    int rowOf(const QString& code) const;

    // "Kayıt Sil": asks, refuses a code that a slip line uses (itself or any code under it),
    // deletes, writes the audit row. The deletion stays in the session's transaction. True when
    // the code was deleted.
    bool remove(const PlanRow& row);

    // The seven code columns of the list: account, levels I to V, level VI.
    static QStringList levels(const QString& code);

private:
    Session& m_session;
    Key m_key = Key::Code;
    QString m_text;
    QList<PlanRow> m_rows;
};
