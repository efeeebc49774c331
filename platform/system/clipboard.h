#pragma once
// The system clipboard for plain text and images. Qt's clipboard is the portable back
// end; there is no process and no command string involved.

#include <QImage>
#include <QString>

namespace kelvra::system {

class Clipboard {
public:
    // Whether the session has a clipboard at all.
    [[nodiscard]] static bool available();
    // False when there is no clipboard to write to.
    static bool setText(const QString &text);
    static bool setImage(const QImage &image);
};

} // namespace kelvra::system
