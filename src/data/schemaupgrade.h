#pragma once

#include <QString>

class DataModule;

// Database version check and the upgrade steps. A start performs at most one step and the
// program ends after it, so the next start sees the new version.
namespace SchemaUpgrade {

// "25.001" → 25001: the first two dotted parts joined; missing or empty counts as "08.001".
int versionNumber(const QString& text);

enum class Action { Upgrade, TooOld, TooNew, GoOn };
struct Decision {
    Action action = Action::GoOn;
    QString step; // VER11002, VER14001, VER19002 or VER25001 when upgrading
};
Decision decide(int version);

struct StepResult {
    bool ok = false;
    QString message; // success text of the step, or the failure message
};
// Runs one step on the main connection: the main group commits with the new version or rolls
// back as a whole; groups that ignore errors stop quietly at their first failure.
StepResult run(DataModule& dm, const QString& step);

inline QString failureMessage()
{
    return QStringLiteral("DİKKAT! Hata oluştuğundan Güncelleme işlemi Yapılamadı.");
}
inline QString tooOldMessage()
{
    return QStringLiteral("DİKKAT! Veritabanı Versiyonu Eski Olduğundan Çalışamazsınız..");
}
inline QString tooNewMessage()
{
    return QStringLiteral("DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız..");
}

} // namespace SchemaUpgrade
