#pragma once

class Session;

// The VAT-rate change without its widgets: every plan code at the old rate takes the new one.
// Slip lines keep the rates they were recorded with.
//
//   VatRateChangeLogic change(session);
//   change.oldRate = 18; change.newRate = 20;
//   if (change.apply()) …   // asked, written and committed
class VatRateChangeLogic {
public:
    explicit VatRateChangeLogic(Session& session) : m_session(session) {}

    // "F5-Onayla": both rates required, then a Yes; the change is committed. False when refused,
    // answered No or on a database error.
    bool apply();

    double oldRate = 0;
    double newRate = 0;

private:
    Session& m_session;
};
