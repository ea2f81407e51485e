#pragma once

// A grid's model of the given captions and rows (each row one QVariantList, stored as edit data).
#include <QList>
#include <QStandardItemModel>
#include <QStringList>
#include <QVariantList>
#include <memory>

inline std::unique_ptr<QStandardItemModel> gridModel(const QStringList& captions, const QList<QVariantList>& rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows.size(), captions.size());
    model->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < captions.size(); ++c) {
            auto* item = new QStandardItem;
            item->setData(rows[r].value(c), Qt::EditRole);
            model->setItem(r, c, item);
        }
    }
    return model;
}
