/*
 * Stands between a file dialog and its model and rewrites only the text of the size column.
 */
#include "platform/system/file_dialog_sizes.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace kelvra::system {

QVariant LocalSizesModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.column() == kSizeColumn) {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        const QModelIndex source = mapToSource(index);
        // Folders, and rows of a source that is not a QFileSystemModel, keep the text the base
        // class gives.
        if (files && source.isValid() && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
    }
    return QIdentityProxyModel::data(index, role);
}

void writeSizesInLocale(QFileDialog *dialog)
{
    // The dialog becomes the proxy's parent and deletes it with itself.
    if (dialog)
        dialog->setProxyModel(new LocalSizesModel(dialog));
}

} // namespace kelvra::system

#include "moc_file_dialog_sizes.cpp"
