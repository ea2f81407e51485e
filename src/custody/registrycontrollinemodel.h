#pragma once

#include "custody/registrycontrollogic.h"

#include <QAbstractTableModel>

// One of the three line lists of the registry control. Its "Sicil No" column, shown in red, is
// edited in place: the number goes straight to the line (RegistryControlLogic::correct()).
class RegistryControlLineModel : public QAbstractTableModel {
    Q_OBJECT

public:
    RegistryControlLineModel(RegistryControlLogic& logic, RegistryControlLogic::List list, QObject* parent = nullptr);

    void reload();
    int registryColumn() const;
    const DbError& lastError() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void failed(const DbError& error);

private:
    QStringList captions() const;

    RegistryControlLogic& m_logic;
    RegistryControlLogic::List m_list;
    DbError m_error;
};
