#pragma once
// The alerts at the top of the cycle home and the AI nudge.
//
// CycleHomeAlerts: today's exam notices (an ExamNoticeBanner each, in the order received),
// then a DeadlinePassedBanner for each group whose exam date passed, each followed by a
// gap; empty, it takes no room. CycleAiNudgeCard: late in a week far behind its target
// (see shouldConsider), it offers a conversation with the AI tutor about the cycle and
// can be dismissed for the rest of that week. It reads the week's dismissal before it
// takes any room and stays hidden (storing nothing) for users the AI is closed to.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QDate>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ExamNoticeBanner : public QWidget {
    Q_OBJECT
public:
    ExamNoticeBanner(const Responsive &r, const StudyExamNotice &notice, QWidget *parent = nullptr);
    [[nodiscard]] static QString text(const StudyExamNotice &notice);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

class CycleHomeAlerts : public QWidget {
    Q_OBJECT
public:
    CycleHomeAlerts(const Responsive &r, const CycleHomeData &data, const CycleHomeActions &actions, QWidget *parent = nullptr);
    [[nodiscard]] bool isEmpty() const { return m_count == 0; }

private:
    int m_count = 0;
};

class CycleAiNudgeCard : public QWidget {
    Q_OBJECT
public:
    // Opens a route with an extra map; unset: the card's router pushes it.
    using Navigate = std::function<void(const QString &route, const QVariantMap &extra)>;

    static constexpr char kChatMessage[] = "Não consegui seguir meu ciclo essa semana. O que dá pra ajustar?";

    CycleAiNudgeCard(const Responsive &r, const StudyCycleState &state, Navigate navigate = {}, QWidget *parent = nullptr);

    // Whether the layouts place the card, on the study day's weekday: set up, a weekly
    // target, Thursday to Sunday, and less than 40 % of the target invested.
    [[nodiscard]] static bool shouldConsider(const StudyCycleState &state);
    [[nodiscard]] static bool shouldConsider(const StudyCycleState &state, int isoWeekday);
    // The week's dismissal key: "cycle_ai_nudge_" and the week's first day (yyyy-MM-dd).
    [[nodiscard]] static QString dismissKey(const StudyCycleState &state);
    [[nodiscard]] static int percent(const StudyCycleState &state);
    [[nodiscard]] static QString text(const StudyCycleState &state);

    // The card's visibility once read: none before (never the case after construction).
    [[nodiscard]] std::optional<bool> shownFlag() const { return m_visible; }
    void dismiss();

private:
    void openChat();

    QString m_key;
    QDate m_weekDate;
    Navigate m_navigate;
    std::optional<bool> m_visible;
};

} // namespace kelvra
