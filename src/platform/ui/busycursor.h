#pragma once

// The wait cursor for the length of a scope: queries of lists and saves that can take longer than
// a glance. Nested scopes stack; a message box shown meanwhile has the normal cursor.
//
//   void SlipListWindow::requery() {
//       BusyCursor busy;
//       m_logic.refresh();
//   }
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The normal cursor for the length of a scope inside a busy one (a message box, a file dialog).
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool m_pushed = false;
};
