#pragma once
// The system clipboard for plain text and images. Qt's clipboard is the portable back
// end; there is no process and no command string involved. ClipboardBackend is the seam:
// tests install the recording one to read what was written or to make a write fail.

#include "platform/system/seam.h"

#include <QImage>
#include <QList>
#include <QString>

namespace kelvra::system {

class ClipboardBackend : public Seam<ClipboardBackend> {
public:
    // False when there is no clipboard to write to.
    virtual bool setText(const QString &text) = 0;
    virtual bool setImage(const QImage &image) = 0;

    [[nodiscard]] static ClipboardBackend &desktop();
};

// For tests: keeps every text written, in order, and answers as told.
class RecordingClipboard : public ClipboardBackend {
public:
    bool setText(const QString &text) override;
    bool setImage(const QImage &image) override;

    QList<QString> texts;
    int images = 0;
    bool writesSucceed = true;
};

class Clipboard {
public:
    // Whether the session has a clipboard at all.
    [[nodiscard]] static bool available();
    // False when there is no clipboard to write to.
    static bool setText(const QString &text);
    static bool setImage(const QImage &image);
};

} // namespace kelvra::system
