#pragma once
// "/config": the settings. The screen owns one ConfigController for as long as it lives
// and starts its load at once: a purple spinner until it has loaded, then, by the width
// the screen has, the phone page (below 600 px) or the desktop sidebar layout, both on
// the page background. Crossing 600 px swaps the layouts over the same controller (the
// desktop page selection starts again at "Conta").

#include <QPointer>
#include <QWidget>

namespace kelvra {

class ConfigController;
class ConfigNotifications;

class ConfigScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 600;
    enum class Shows { Loading, Phone, Desktop };

    // notifications: the application's services when null.
    explicit ConfigScreen(ConfigNotifications *notifications = nullptr, QWidget *parent = nullptr);
    ~ConfigScreen() override;

    [[nodiscard]] ConfigController *controller() const { return m_controller; }
    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose();

    ConfigController *m_controller;
    Shows m_shows = Shows::Loading;
    QPointer<QWidget> m_content;
};

} // namespace kelvra
