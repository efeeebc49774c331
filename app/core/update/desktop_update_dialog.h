#pragma once
// The offer of a newer desktop version: what is running and what is offered, and, on
// request, the self-update with its progress and outcome. A mandatory offer cannot be
// dismissed (no "Depois", no barrier tap, no Escape).
//
// The update runs in four phases: idle, then working while the installer downloads and
// is verified, then done when the installer started or failed otherwise; failed offers
// both update buttons again. Progress or an outcome that arrives after the dialog closed
// is dropped.

#include "core/update/desktop_update_info.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {

class DesktopUpdateButton;
class DesktopUpdateProgressBar;
class DesktopUpdateButtonRow;

class DesktopUpdateDialog : public QWidget {
    Q_OBJECT
public:
    enum class Phase { idle, working, done, failed };

    explicit DesktopUpdateDialog(DesktopUpdateInfo offer, QWidget *parent = nullptr);

    // Checks for an offer; none, or a context gone meanwhile, answers false at once.
    // Otherwise shows the dialog over context's window and completes, true, once it closed.
    static QCoro::Task<bool> maybeShow(QWidget *context);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] std::optional<double> progress() const { return m_progress; }
    [[nodiscard]] const DesktopUpdateInfo &offer() const { return m_offer; }
    // The labels of the buttons shown, in order.
    [[nodiscard]] QStringList buttonLabels() const;
    [[nodiscard]] DesktopUpdateProgressBar *progressBar() const { return m_bar; }

    // "Atualizar agora".
    void startUpdate();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void phaseChanged(kelvra::DesktopUpdateDialog::Phase phase);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> runUpdate();
    void setPhase(Phase phase);
    void refresh();
    void closeDialog();

    DesktopUpdateInfo m_offer;
    Phase m_phase = Phase::idle;
    std::optional<double> m_progress;
    bool m_closed = false;
    QLabel *m_body = nullptr;
    QWidget *m_working = nullptr;
    DesktopUpdateProgressBar *m_bar = nullptr;
    DesktopUpdateButtonRow *m_buttons = nullptr;
    DesktopUpdateButton *m_later = nullptr;
    DesktopUpdateButton *m_manual = nullptr;
    DesktopUpdateButton *m_now = nullptr;
};

} // namespace kelvra
