#include "host/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace kelvra::host {

namespace {
constexpr char kGroup[] = "window";
// Smaller than this, a saved size is a broken file, not a choice.
constexpr int kMinimumSide = 200;
} // namespace

std::optional<SavedPlacement> WindowPlacement::load() const
{
    if (m_file.isEmpty())
        return std::nullopt;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(kGroup));
    const QRect normal = settings.value(QStringLiteral("normal")).toRect();
    if (normal.width() < kMinimumSide || normal.height() < kMinimumSide)
        return std::nullopt;
    return SavedPlacement{normal, settings.value(QStringLiteral("maximised")).toBool(),
                          settings.value(QStringLiteral("screen")).toString()};
}

void WindowPlacement::save(const SavedPlacement &placement) const
{
    if (m_file.isEmpty())
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QStringLiteral("normal"), placement.normal);
    settings.setValue(QStringLiteral("maximised"), placement.maximised);
    settings.setValue(QStringLiteral("screen"), placement.screen);
    settings.endGroup();
    settings.sync();
}

SavedPlacement WindowPlacement::of(const QWidget &window)
{
    const bool maximised = window.isMaximized();
    // normalGeometry is the area the window returns to; it is empty before the first
    // maximise on some window systems.
    QRect normal = maximised ? window.normalGeometry() : window.geometry();
    if (normal.isEmpty())
        normal = window.geometry();
    const QScreen *screen = window.screen();
    return {normal, maximised, screen ? screen->name() : QString()};
}

QScreen *WindowPlacement::screenNamed(const QString &name)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto it = std::find_if(screens.begin(), screens.end(), [&name](const QScreen *s) { return s->name() == name; });
    return it != screens.end() ? *it : QGuiApplication::primaryScreen();
}

QRect WindowPlacement::fitted(const QRect &saved, const QRect &available)
{
    if (available.isEmpty())
        return saved;
    QRect out(saved.topLeft(), saved.size().boundedTo(available.size()));
    // Moved in from whichever edge it crosses; a window that lay wholly elsewhere (the
    // screen it was on has gone) lands centred.
    if (!available.intersects(out))
        out.moveCenter(available.center());
    out.moveLeft(std::clamp(out.left(), available.left(), available.right() - out.width() + 1));
    out.moveTop(std::clamp(out.top(), available.top(), available.bottom() - out.height() + 1));
    return out;
}

} // namespace kelvra::host
