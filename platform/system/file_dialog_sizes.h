#pragma once
// Qt's own file dialog writes file sizes in the system's C locale ("1.14 KiB"); this sets
// a view of its model on the dialog that writes them as the application's locale does
// ("1,14 KiB"). Only Qt's dialog reads it; a native dialog writes sizes its own way.

#include <QIdentityProxyModel>

class QFileDialog;

namespace kelvra::system {

class LocalSizesModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The file system model's size column.
    static constexpr int kSizeColumn = 1;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

void writeSizesInLocale(QFileDialog *dialog);

} // namespace kelvra::system
