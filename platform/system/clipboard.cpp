/*
 * Passes text and images to whichever backend ClipboardBackend::current() returns. The desktop
 * backend checks Clipboard::available() before it calls Qt, while the recording one keeps the
 * texts and counts the images.
 */
#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kelvra::system {

namespace {

class DesktopClipboard : public ClipboardBackend {
public:
    bool setText(const QString &text) override
    {
        if (!Clipboard::available())
            return false;
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
    bool setImage(const QImage &image) override
    {
        if (!Clipboard::available() || image.isNull())
            return false;
        QGuiApplication::clipboard()->setImage(image);
        return true;
    }
};

} // namespace

ClipboardBackend &ClipboardBackend::desktop()
{
    static DesktopClipboard backend;
    return backend;
}

bool RecordingClipboard::setText(const QString &text)
{
    if (!writesSucceed)
        return false;
    texts.append(text);
    return true;
}

bool RecordingClipboard::setImage(const QImage &image)
{
    // Refuses a null image as the desktop backend does, so images counts accepted writes only.
    if (!writesSucceed || image.isNull())
        return false;
    ++images;
    return true;
}

bool Clipboard::available()
{
    // The cast comes first: in a program without a GUI application it yields null, and clipboard()
    // is not called.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::clipboard();
}

bool Clipboard::setText(const QString &text)
{
    return ClipboardBackend::current().setText(text);
}

bool Clipboard::setImage(const QImage &image)
{
    return ClipboardBackend::current().setImage(image);
}

} // namespace kelvra::system
