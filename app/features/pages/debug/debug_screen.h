#pragma once
// The developer panel of the fifth home tab: who is signed in and the session guard's
// flags, a route field, and tiles that clear caches and the settings store, refresh the
// session guard, the profile and the streak, fire the smart reminders, fill the cycle
// dashboard with generated data and open the focus image export with sample data and show the profile covers. Every outcome shows in one status line for 3 s;
// each status starts its own timer, so an earlier one's end clears a later text too.

#include "features/pages/debug/cycle_debug_profile.h"
#include "platform/ui/tokens.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelvra {

class DebugActionTile;

class DebugScreen : public QWidget {
    Q_OBJECT
public:
    explicit DebugScreen(QWidget *parent = nullptr);

    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QLineEdit *routeField() const { return m_route; }
    [[nodiscard]] DebugActionTile *tile(const QString &title) const;
    [[nodiscard]] QStringList tileTitles() const;
    // The info card's values, in order.
    [[nodiscard]] QStringList infoValues() const;

    void showStatus(const QString &text);
    void refreshInfo();

Q_SIGNALS:
    void statusChanged(const QString &status);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addSection(const QString &title);
    DebugActionTile *addTile(char32_t icon, const QString &title, const QString &subtitle, ui::Rgba accent,
                             std::function<void()> action);
    void runAsync(std::function<QCoro::Task<QString>()> action);
    void navigate();
    void openSettingsSheet();
    void openCoversGallery();
    void openFramesGallery();

    QVBoxLayout *m_column = nullptr;
    QLabel *m_statusBox = nullptr;
    QLineEdit *m_route = nullptr;
    QList<QLabel *> m_infoValues;
    QList<DebugActionTile *> m_tiles;
    QString m_status;
};

} // namespace kelvra
