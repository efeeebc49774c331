#pragma once
// The weekly focus board as the sheet lists it: eight grey placeholder rows while loading,
// "Nenhum estudo registrado\nnesta semana ainda." without rows, else one row per entry and,
// when the student is ranked off the list, "Sua posição" and the student's own row. A row
// shows the medal (places 1 to 3, and 0) or "#n", the avatar, the styled name with "você"
// on the student's own, "@user · UF", the week's time and the streak; a row with a username
// opens that public profile.

#include "core/services/ranking/timer_weekly_ranking_data.h"

#include <QScrollArea>
#include <QWidget>
#include <functional>

namespace kelvra {

class WeeklyRankingRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    WeeklyRankingRow(TimerWeeklyRankingEntry entry, bool highlight, std::function<void(QString)> openProfile,
                     QWidget *parent = nullptr);

    [[nodiscard]] const TimerWeeklyRankingEntry &entry() const { return m_entry; }
    [[nodiscard]] bool highlighted() const { return m_highlight; }
    [[nodiscard]] bool tappable() const { return !m_entry.username.isEmpty(); }
    // "@user · SP", "@user", "SP" or empty.
    [[nodiscard]] QString subline() const;
    [[nodiscard]] QSize sizeHint() const override { return {320, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TimerWeeklyRankingEntry m_entry;
    QPoint m_pressedAt;
    bool m_highlight;
    std::function<void(QString)> m_open;
};

class WeeklyRankingBoardList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr char kEmpty[] = "Nenhum estudo registrado\nnesta semana ainda.";
    enum class Shows { placeholder, empty, rows };

    explicit WeeklyRankingBoardList(std::function<void(QString)> openProfile, QWidget *parent = nullptr);
    void setBoard(bool loading, const std::optional<TimerWeeklyRankingData> &board);
    // A message of its own in place of the list (the state tab without a state).
    void setMessage(const QString &message);

    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] QList<WeeklyRankingRow *> rows() const;
    // Whether the "Sua posição" divider is listed.
    [[nodiscard]] bool showsOwnPlace() const { return m_ownPlace; }
    [[nodiscard]] QString message() const { return m_message; }

private:
    void rebuild(QWidget *content);

    std::function<void(QString)> m_open;
    Shows m_shows = Shows::placeholder;
    bool m_ownPlace = false;
    QString m_message;
};

} // namespace kelvra
