#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kelvra::system {

bool Clipboard::available()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::clipboard();
}

bool Clipboard::setText(const QString &text)
{
    if (!available())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool Clipboard::setImage(const QImage &image)
{
    if (!available() || image.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

} // namespace kelvra::system
