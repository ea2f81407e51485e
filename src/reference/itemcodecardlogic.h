#pragma once

#include <QString>

class Session;

// The code card ("TAŞINIR KOD TANIMI") without its widgets: adds a code to the plan, or changes a
// code's name, rate and the code itself. A changed code is rewritten on every slip line and
// custody line when the user confirms; otherwise the lines keep the old code.
//
//   ItemCodeCardLogic card(session);
//   card.openNew(current.code);                 // or card.openExisting(current)
//   card.code = "150.01.01.01.05"; card.name = "Kurşun Kalem";
//   if (card.save()) …                           // stays in the session's transaction
class ItemCodeCardLogic {
public:
    enum class Mode { New, Change };
    // Which field a refusal sends the cursor to.
    enum class Field { None, Code, Name, Rate };

    explicit ItemCodeCardLogic(Session& session) : m_session(session) {}

    // Rate a new code starts with.
    static constexpr double defaultVatRate = 18.0;

    void openNew(const QString& code);
    void openExisting(const QString& code, const QString& name, double vatRate);

    Mode mode() const { return m_mode; }
    QString title() const;
    QString originalCode() const { return m_original; }

    // "F5-Kayıt": checks, asks about a changed code, writes the card and its audit row. False
    // when refused (refusedField() tells where the cursor goes) or on a database error.
    bool save();
    Field refusedField() const { return m_refused; }

    QString code;
    QString name;
    double vatRate = defaultVatRate;

private:
    Session& m_session;
    Mode m_mode = Mode::New;
    QString m_original;
    Field m_refused = Field::None;
};
