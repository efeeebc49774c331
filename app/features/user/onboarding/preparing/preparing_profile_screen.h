#pragma once
// The interlude between the last onboarding page and the application: the finished
// athlete card under a moving shine, four stages walked through 750 ms apart with the
// save run at the third, then "Cartão pronto" and an automatic exit 2.2 s later (or at
// once with "Bora treinar"); a failed save shows an error page with a retry and, for an
// answer the backend refused, the way back to its page. The router may replace the
// screen at any time (a completed profile leaves "/onboarding"), so the sequence looks
// after every wait whether the screen still exists and otherwise stops untouched.

#include "core/widgets/athlete_card/athlete_card_data.h"
#include "features/user/onboarding/onboarding_refusal.h"
#include "platform/json/json.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QBoxLayout;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace kelvra {

class AthleteCard;
class PreparingShine;
class PreparingStageRow;

class PreparingProfileScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStageStep{750};
    static constexpr std::chrono::milliseconds kClosingWait{500};
    static constexpr std::chrono::milliseconds kLeaveAfter{2200};
    static constexpr int kStages = 4;
    static constexpr int kSaveStage = 2;
    static constexpr int kWideFrom = 820;

    using Save = std::function<QCoro::Task<>(Json)>;

    PreparingProfileScreen(AthleteCardData card, Json data, Save onSave, std::function<void()> onDone,
                           std::function<void(const OnboardingRefusal &)> onFix, QWidget *parent = nullptr);

    // -1 before the first stage, 0 to 3 the stage under way, 4 all finished.
    [[nodiscard]] int stage() const { return m_stage; }
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] bool hasLeft() const { return m_left; }
    [[nodiscard]] bool showsError() const { return m_errorTitle.has_value(); }
    [[nodiscard]] QString errorTitle() const { return m_errorTitle.value_or(QString()); }
    [[nodiscard]] QString errorMessage() const;
    [[nodiscard]] std::optional<int> fixStep() const { return m_fix ? std::optional<int>(m_fix->step) : std::nullopt; }
    [[nodiscard]] QString heading() const;
    [[nodiscard]] QPushButton *goButton() const { return m_go; }
    // The error page's buttons: the first ("Voltar e corrigir" or "Tentar de novo") and,
    // with a fix step, "Tentar de novo assim mesmo".
    [[nodiscard]] QPushButton *errorPrimary() const { return m_errorPrimary; }
    [[nodiscard]] QPushButton *errorSecondary() const { return m_errorSecondary; }
    [[nodiscard]] PreparingStageRow *stageRow(int i) const { return m_rows.value(i); }
    [[nodiscard]] bool isWide() const { return m_wide; }

    void retry();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildProgressPage();
    QWidget *buildErrorPage();
    QCoro::Task<> run(quint64 generation);
    void leave();
    void render();
    void arrange();
    void fitErrorBox();

    AthleteCardData m_card;
    Json m_data;
    Save m_onSave;
    std::function<void()> m_onDone;
    std::function<void(const OnboardingRefusal &)> m_onFix;
    int m_stage = -1;
    bool m_done = false;
    bool m_left = false;
    bool m_wide = false;
    bool m_headingDone = false;
    quint64 m_generation = 0;
    std::optional<QString> m_errorTitle;
    std::optional<QString> m_errorMessage;
    std::optional<OnboardingRefusal> m_fix; // the refusal "Voltar e corrigir" goes back to
    QStackedLayout *m_pages = nullptr;
    QBoxLayout *m_progressOuter = nullptr;
    QBoxLayout *m_arrangement = nullptr;
    AthleteCard *m_cardView = nullptr;
    PreparingShine *m_shine = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_line = nullptr;
    QList<PreparingStageRow *> m_rows;
    QPushButton *m_go = nullptr;
    QGraphicsOpacityEffect *m_goFade = nullptr;
    QWidget *m_errorBox = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_errorTitleLabel = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_errorPrimary = nullptr;
    QPushButton *m_errorSecondary = nullptr;
    ui::ValueAnimation m_shineValue{0};
    ui::ValueAnimation m_goIn{0};
};

} // namespace kelvra
