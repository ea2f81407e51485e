#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running copy per user: a lock file in the temporary folder in place of a named mutex.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("ZENTARO.EXE"));
    bool alreadyRunning() const { return !m_held; }
    static QString message()
    {
        return QStringLiteral("Dikkat! ZENTARO Proragramı zaten çalışıyor....\nBirden Fazla Çalıştıramazsınız.");
    }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
