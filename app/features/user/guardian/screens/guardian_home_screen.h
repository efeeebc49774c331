#pragma once
// "/responsavel", the guardian's entry: a spinner while the session starts, the guardian
// sign-in view (with the notice the route passed) when nobody is signed in, the notice
// that a student account is open here, or the panel host of the signed-in guardian,
// made anew for another guardian. It follows every change of the session.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class GuardianLoginView;
class GuardianPanelHost;
class GuardianPanelService;
class TimerSource;

struct GuardianScreenParts {
    GuardianPanelService *service = nullptr; // the application's service when unset
    TimerSource *timers = nullptr;           // the system's timers when unset
};

class GuardianHomeScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shows { Waiting, SignIn, Student, Panel };

    explicit GuardianHomeScreen(QString notice = {}, GuardianScreenParts parts = {}, QWidget *parent = nullptr);
    ~GuardianHomeScreen() override;

    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] GuardianLoginView *loginView() const;
    [[nodiscard]] GuardianPanelHost *panelHost() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();
    QWidget *buildStudentNotice();

    QString m_notice;
    GuardianScreenParts m_parts;
    Shows m_shows = Shows::Waiting;
    QString m_key;
    QPointer<QWidget> m_content;
};

} // namespace kelvra
