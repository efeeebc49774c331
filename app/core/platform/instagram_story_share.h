#pragma once
// The story hand-off: a temporary PNG for the story editor, and the hand-off itself,
// which only the phone builds have. Here it always raises UnsupportedOperation.

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <stdexcept>

namespace kelvra {

// An error reported by a platform hand-off, with its code ("INSTAGRAM_NOT_INSTALLED").
class PlatformError : public std::runtime_error {
public:
    PlatformError(QString code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(std::move(code)) {}
    [[nodiscard]] const QString &code() const { return m_code; }

private:
    QString m_code;
};

class UnsupportedOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InstagramStoryShare {
public:
    // Writes the bytes, flushed, to "<temp>/kelvra_carta_<ms>.png" and answers the path;
    // raises std::runtime_error when the file cannot be written. The file stays after the
    // action (the receiver may still read it) until removeStaleTempFiles() of a later run.
    static QCoro::Task<QString> writeTempPngFile(QByteArray bytes);
    // Whether this build can hand a picture to the story editor (only the phone builds).
    [[nodiscard]] static bool isSupported() { return false; }
    // Always raises UnsupportedOperation on this system.
    static QCoro::Task<> shareToStory(QString filePath);
    // Removes such files older than a day; run once at start-up, off the interface thread.
    static QCoro::Task<> removeStaleTempFiles();
};

} // namespace kelvra
