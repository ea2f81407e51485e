#pragma once

#include "platform/db/dberror.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Session;

// The measures window ("ÖLÇÜ TANIMLARI") without its widgets. Measures are added and renamed in
// place, each write kept in the session's transaction until "F5-Kayıt" commits it or "F6-Vazgeç"
// rolls it back. A measure that a slip line uses is neither renamed nor deleted.
//
// With logins in force the user's rights on section 47 govern it: saving needs both the add and
// the change right, deleting the delete right.
//
//   MeasureLogic measures(session);
//   measures.open();
//   measures.add("KOLİ");  measures.rename("KOLİ", "KOLI2");  measures.remove("TOP");
//   measures.save();
class MeasureLogic {
public:
    static constexpr int rightsSection = 47;
    static constexpr int maxLength = 6;

    explicit MeasureLogic(Session& session) : m_session(session) {}

    DbError open();
    const QStringList& measures() const { return m_measures; }

    bool canSave() const;
    bool canDelete() const;

    // A new measure (blank names are not stored). False when refused or on an error (shown).
    bool add(const QString& measure);
    // A measure renamed; a used one is refused with its message.
    bool rename(const QString& measure, const QString& newName);
    // "Kayıt Sil": asks, deletes an unused measure.
    bool remove(const QString& measure);

    // "F5-Kayıt": commits. "F6-Vazgeç": rolls back.
    bool save();
    void cancel();

private:
    // Number of slip lines with the measure; nothing on an error (shown).
    std::optional<int> uses(const QString& measure);
    bool write(const char* sql, const QVariantList& values);

    Session& m_session;
    QStringList m_measures;
};
