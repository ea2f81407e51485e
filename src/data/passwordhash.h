#pragma once

#include <QString>

// Stored passwords are salted argon2id hash strings (never the password itself). An empty
// stored value matches no password, so a user without a password cannot log in.
namespace PasswordHash {
QString hash(const QString& password);
bool verify(const QString& stored, const QString& password);
} // namespace PasswordHash
