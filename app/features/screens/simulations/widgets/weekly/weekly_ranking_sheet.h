#pragma once
// The ranking of one weekly challenge track: from a 700-wide window a desktop dialog
// (520 wide, "Fechar"), below it a bottom sheet of at most 85 % of the window that
// scrolls. The ranking is asked once, when the sheet is made; an answer that comes after
// the sheet closed is dropped. Rows come in the reply's order; the student's own row
// follows a divider only when the rows lack it and the reply has one. A failed request
// reads like an empty ranking.
//
//   Desafio da semana                         ✕
//   Nota primeiro, tempo desempata. … 12 participantes.
//   ┌─────────────────────────────────────────┐
//   │ 1º (av) Larissa               90%  3min 05s │
//   │ 2º (av) Bia (você)            80%  4min 10s │
//   └─────────────────────────────────────────┘

#include "features/screens/simulations/models/weekly_challenges.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class WeeklyRankingSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 520;
    static constexpr qreal kSheetHeightShare = 0.85;
    static constexpr qint64 kNoTime = 999999;
    static constexpr char kEmptyText[] = "Ninguém terminou ainda. O ranking abre com o primeiro resultado.";

    // Opens over the window of context; completes when it has closed.
    static QCoro::Task<> show(QWidget *context, WeeklyChallenge challenge);

    WeeklyRankingSheet(WeeklyChallenge challenge, bool asDialog, QWidget *parent = nullptr);

    // `_time`: "2min 05s"; empty from 999 999 seconds on.
    [[nodiscard]] static QString time(qint64 seconds);
    // The rank's colour: gold, silver and bronze for 1 to 3, grey for any other.
    [[nodiscard]] static QColor rankColor(qint64 rank);

    [[nodiscard]] bool asDialog() const { return m_asDialog; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<WeeklyRanking> &ranking() const { return m_ranking; }
    [[nodiscard]] QString summary() const;
    // The rows shown, own row included, top to bottom (tests).
    [[nodiscard]] QList<QWidget *> tiles() const;
    [[nodiscard]] bool showsOwnRowAfterDivider() const { return m_ownAfterDivider; }

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_asDialog; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void summaryChanged(const QString &summary);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load();
    void rebuildBody();
    void askFrameToFit();

    WeeklyChallenge m_challenge;
    bool m_asDialog;
    bool m_loading = true;
    bool m_ownAfterDivider = false;
    std::optional<WeeklyRanking> m_ranking;
    QWidget *m_column = nullptr;
    QWidget *m_summary = nullptr;
    QVBoxLayout *m_body = nullptr;
};

} // namespace kelvra
