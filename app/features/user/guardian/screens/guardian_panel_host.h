#pragma once
// The signed-in guardian's panel host, made for one user id: it owns the panel
// controller (created and loaded when the host is made, disposed with it) and shows a
// spinner during the first load, the load's error with "Tentar de novo", and once the
// overview is in, the panel page. Until the panel's own layouts land, that page is a
// plain one: the guardian's name, the linked accounts and "Sair".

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

    GuardianPanelHost(QString userId, GuardianPanelService &service, QWidget *parent = nullptr);
    ~GuardianPanelHost() override;

    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] GuardianPanelController *controller() const { return m_controller.get(); }
    [[nodiscard]] Shows shows() const { return m_shows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();
    QWidget *buildPanelPage();
    QWidget *buildWaiting();

    QString m_userId;
    std::shared_ptr<GuardianPanelController> m_controller;
    QPointer<QWidget> m_content;
    Shows m_shows = Shows::Loading;
    bool m_rendered = false;
};

} // namespace kelvra
