#pragma once

#include <QString>
#include <QStringList>

// Starts another program that outlives this one. Tests put a recorder in its place, or let the
// real one run a script they wrote themselves.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // False when the program could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

// A detached process.
class DetachedProgramStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments) override;
};
