#pragma once
// Where the window was when it last closed, kept between runs in a small settings file:
// its size and position in its normal state, whether it was maximised, and the name of
// the screen it was on. The next start puts it back on that screen, or on the primary
// one when that screen is gone, always wholly inside the screen's free area.

#include <QRect>
#include <QString>
#include <optional>

class QScreen;
class QWidget;

namespace kelvra::host {

struct SavedPlacement {
    QRect normal;        // the window's own area (no frame) when not maximised
    bool maximised = false;
    QString screen;      // QScreen::name of the screen it was on
};

class WindowPlacement {
public:
    explicit WindowPlacement(QString file) : m_file(std::move(file)) {}

    [[nodiscard]] std::optional<SavedPlacement> load() const;
    void save(const SavedPlacement &placement) const;

    // What the window shows now, for save.
    [[nodiscard]] static SavedPlacement of(const QWidget &window);
    // The screen named, or the primary one when no screen has that name.
    [[nodiscard]] static QScreen *screenNamed(const QString &name);
    // The saved area moved (and shrunk when needed) to lie wholly inside available.
    [[nodiscard]] static QRect fitted(const QRect &saved, const QRect &available);

private:
    QString m_file;
};

} // namespace kelvra::host
