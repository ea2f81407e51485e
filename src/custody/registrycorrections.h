#pragma once

#include "custody/registrylines.h"
#include "platform/db/dberror.h"

class Session;

// The corrections of registry numbers made from the registry list: renumbering the list
// ("Sicil No Sırala"), changing one number ("Sicil No Değiş") and changing the item code of a
// numbered line ("Taşınır Kodu Değiş"). Each write is one save unit: it commits on success; a
// database error leaves the numbers as they were and says "DİKKAT! Hata olduğundan Değişiklik
// Yapılamadı.".
class RegistryCorrections {
public:
    explicit RegistryCorrections(Session& session) : m_session(session) {}

    // Only the service user, only a list sorted by number, after a Yes. The list's entry lines
    // get 1, 2, 3 … in the order shown. True when the numbers were rewritten.
    bool renumber(const QList<RegistryRow>& shown, RegistryListFilter::Order order);
    // The write of the renumbering: each entry line of rows gets its position (from 1) as its
    // number. Every reference follows its own line: all old numbers are mapped to new ones
    // before anything is written, and a reference belongs to the line of its unit, code and old
    // number (exit-side lines also of its unit price). Exit-side lines (exits, write-offs,
    // transfers) take the new number in SICIL and ESICIL, custody lines in SICIL and ESICIL.
    // Numbers are backed up in TASHAR.ESSIC first (the column is added when missing).
    DbError writeRenumbering(const QList<RegistryRow>& rows);

    // Asks for the new number; 0 when nothing changed, else the new number.
    int changeNumber(int sicil);
    // The write: every slip line and custody line of the old number takes the new one, in SICIL
    // and in ESICIL. Refused (message) when the new number is on a slip line already.
    enum class Change { Done, Refused, Failed };
    Change writeNumberChange(int sicil, int newSicil);

    // The code of the lines with this number and code becomes newCode. True when changed.
    bool changeCode(int sicil, const QString& code, const QString& newCode);

private:
    DbError addBackupColumn();
    void showFailure(const DbError& error);

    Session& m_session;
};
