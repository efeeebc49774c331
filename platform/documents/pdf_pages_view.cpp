#include "platform/documents/pdf_pages_view.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

namespace kelvra::documents {

namespace {

// The folder of the library or program this code was linked into.
QString folderOfThisCode()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&folderOfThisCode), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

CreatePdfPagesViewFn viewFactory()
{
    static const CreatePdfPagesViewFn factory = [] {
        const QString path = QDir(folderOfThisCode()).filePath(QLatin1String(kPdfViewerModule));
        if (!QFileInfo::exists(path)) {
            qDebug().noquote() << "⚠️ PDF viewer module missing:" << path;
            return CreatePdfPagesViewFn{};
        }
        QLibrary module(path);
        const auto fn = reinterpret_cast<CreatePdfPagesViewFn>(module.resolve(kCreatePdfPagesViewSymbol));
        if (!fn)
            qDebug().noquote() << "⚠️ PDF viewer not loaded:" << module.errorString();
        // The module stays loaded: its views live as long as their dialogs.
        return fn;
    }();
    return factory;
}

} // namespace

PdfPagesView *createPdfPagesView(const QByteArray &pdf, QWidget *parent)
{
    const CreatePdfPagesViewFn factory = viewFactory();
    return factory ? factory(pdf, parent) : nullptr;
}

} // namespace kelvra::documents
