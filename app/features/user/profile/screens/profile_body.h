#pragma once
// The body both profile screens share, chosen from the controller on each notification:
// the skeleton while the first load runs with nothing to show (wide from 700 px), the error
// view when the load failed or found nothing, else the profile layout. The layout, once
// made, stays and redraws itself from the controller.

#include "features/user/profile/controllers/profile_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class ProfileLayout;

class ProfileBody : public QWidget {
    Q_OBJECT
public:
    enum class Shown { none, skeleton, error, layout };

    ProfileBody(ProfileController *controller, QString fallbackError, std::function<void()> retry, QWidget *parent = nullptr);

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QWidget *current() const { return m_current; }
    [[nodiscard]] ProfileLayout *layoutView() const;
    void refreshView();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void show(QWidget *view, Shown kind);

    QPointer<ProfileController> m_ctrl;
    QString m_fallbackError;
    std::function<void()> m_retry;
    QPointer<QWidget> m_current;
    Shown m_shown = Shown::none;
    bool m_skeletonWide = false;
    QString m_errorShown;
};

} // namespace kelvra
