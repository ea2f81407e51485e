#pragma once

#include "platform/db/rowtablemodel.h"
#include "reports/itemmovementlistlogic.h"
#include "reports/reportwindow.h"

#include <QHash>

class QCheckBox;
class QLabel;

// "TAŞINIR HAREKET LİSTESİ": every slip line of one lot's item code, opened from the stock status
// list; the two switches narrow it to the lot's registry number, price and VAT rate. Closes with
// "ESC-Çıkış".
// Form TFRMTASHAR.
class ItemMovementListWindow : public ReportWindow {
    Q_OBJECT

public:
    using Model = RowTableModel<ItemMovementLine>;

    explicit ItemMovementListWindow(Session& session, QWidget* parent = nullptr);
    ~ItemMovementListWindow() override;

    // The lot of the stock status list, then modal.
    int showLot(const QString& code, const QString& heading, Currency price, Currency vatRate, qint64 registry);
    // The lot without showing (tests).
    void prepare(const QString& code, const QString& heading, Currency price, Currency vatRate, qint64 registry);

    ItemMovementListLogic& logic() { return m_logic; }
    Model* model() const { return m_model; }
    QCheckBox* byRegistry() const { return m_byRegistry; }
    QCheckBox* samePriceAndVat() const { return m_samePriceAndVat; }
    QString headingText() const;
    // " Giren Miktar", " Çıkan Miktar", " Kalan Miktar" as shown.
    QString totalText(const QString& caption) const;

protected:
    void fill() override;

private:
    void refresh();

    ItemMovementListLogic m_logic;
    QLabel* m_heading;
    QCheckBox* m_byRegistry;
    QCheckBox* m_samePriceAndVat;
    Model* m_model;
    QHash<QString, QLabel*> m_totals;
};
