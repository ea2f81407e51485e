#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/generaldefinitionslogic.h"

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class Session;

// "GENEL TANIMLAR": the institution's settings row, the working year and the last numbers of the
// registry, slip and custody document generators. "F5-Kayıt" saves and closes, "F6-İptal"
// drops the row's edits and closes; nothing else closes it. The emblem's pop-up "Ekle" takes a
// picture and "Sil" clears it, both stored with the row by "F5-Kayıt". Only what the user changed
// is written: a stored code a choice box cannot show stays. The caller applies a changed working
// year after the window has closed, however it was closed.
//
//   window.run();
//   main.afterGeneralDefinitions(window.workingYear());
// Form TFRMGENTAN.
class GeneralDefinitionsWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit GeneralDefinitionsWindow(Session& session, QWidget* parent = nullptr);

    void run();
    // Coming to the front, without showing the window.
    void prepare();

    void save();   // "F5-Kayıt"
    void cancel(); // "F6-İptal"
    void addEmblem();
    void removeEmblem();

    // The "Çalışma Yılı" text.
    QString workingYear() const;

    GeneralDefinitionsLogic& logic() { return m_logic; }
    QLineEdit* numberField(GeneralDefinitionsLogic::Number n) const { return m_numbers[n]; }
    QLineEdit* yearField() const { return m_year; }
    QLineEdit* institutionField() const { return m_kurum; }
    QComboBox* colourBox() const { return m_colour; }
    QComboBox* previewBox() const { return m_preview; }
    QComboBox* provinceBox() const { return m_province; }
    QComboBox* districtBox() const { return m_district; }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* warehouseBox() const { return m_warehouse; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* districtCodeField() const { return m_districtCode; }
    QLabel* emblem() const { return m_emblem; }

private:
    void showRow();
    void takeRow();
    void showEmblem();
    void fillDistricts();
    void showDistrictName();

    Session& m_session;
    GeneralDefinitionsLogic m_logic;
    QLineEdit* m_kurum;
    QLineEdit* m_year;
    QLineEdit* m_version;
    QComboBox* m_province;
    QComboBox* m_district;
    QLineEdit* m_districtCode;
    QComboBox* m_preview;
    QComboBox* m_colour;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QLineEdit* m_kkod;
    QLineEdit* m_amkod;
    QLineEdit* m_email;
    std::array<QLineEdit*, GeneralDefinitionsLogic::numberCount> m_numbers{};
    QLabel* m_emblem;
    bool m_filling = false;
};
