#pragma once
// The signed-in guardian's panel host, made for one user id: it owns the panel
// controller (created and loaded when the host is made, disposed with it) and shows a
// spinner during the first load, the load's error with "Tentar de novo", and once the
// overview is in, the panel: GuardianPanelDesktopScreen from 980 px wide, else
// GuardianPanelMobileScreen. The panel screen stays while the controller notifies (it
// shows the new state in its cards in place) and is changed only when the width crosses
// 980 px.

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class GuardianPanelController;
class GuardianPanelService;

class GuardianPanelHost : public QWidget {
    Q_OBJECT
public:
    enum class Shows { Loading, Error, Panel };
    static constexpr int kDesktopFrom = 980;

    GuardianPanelHost(QString userId, GuardianPanelService &service, QWidget *parent = nullptr);
    ~GuardianPanelHost() override;

    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] GuardianPanelController *controller() const { return m_controller.get(); }
    [[nodiscard]] Shows shows() const { return m_shows; }
    // The panel screen shown (null outside Shows::Panel); wide: the desktop layout.
    [[nodiscard]] QWidget *panel() const { return m_shows == Shows::Panel ? m_content.data() : nullptr; }
    [[nodiscard]] bool showsWide() const { return m_wide; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *buildPanel();
    QWidget *buildWaiting();

    QString m_userId;
    std::shared_ptr<GuardianPanelController> m_controller;
    QPointer<QWidget> m_content;
    Shows m_shows = Shows::Loading;
    bool m_rendered = false;
    bool m_wide = false;
};

} // namespace kelvra
