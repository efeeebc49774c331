#pragma once
// The "Meu desempenho" tab of one finished simulation: the student's own attempt. It
// owns no data: it listens to the history screen's controller, asks it for the room once
// its first frame is drawn (a room already loading or loaded is not asked again, so the
// two tabs share one load) and shows the loading page, the error page with a forced
// retry, "Sem resultado" for a student without a result, or the attempt's blocks built
// from one MySimView. Below a window of 1024 the blocks stand in one list; from it the
// hero and metrics top a 6 : 5 row of two columns. A solo simulation appends the room's
// solo blocks. Insights that did not come hide only the blocks that need them. The body
// is built once per state and kept while the other tab shows.

#include "features/screens/simulations/controllers/simulation_history_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace kelvra {

namespace ui {
class PullToRefresh;
}

class HistoryMySimTab : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, error, empty, mobile, desktop };
    static constexpr int kDesktopFrom = 1024;
    static constexpr int kContentMax = 1240;
    static constexpr int kLeftShare = 6;
    static constexpr int kRightShare = 5;
    static inline const QString kUnknownError = QStringLiteral("Erro desconhecido.");
    static inline const QString kNoResultTitle = QStringLiteral("Sem resultado");
    static inline const QString kNoResultMessage = QStringLiteral("Você não participou deste simulado.");

    HistoryMySimTab(SimulationHistoryController *controller, QString roomId, bool isSolo, QWidget *parent = nullptr);
    ~HistoryMySimTab() override;

    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] bool isSolo() const { return m_isSolo; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] QScrollArea *scroll() const;
    [[nodiscard]] ui::PullToRefresh *pull() const;
    // The loaded layout's blocks in order (desktop: hero, metrics, left column, right
    // column), unwrapped.
    [[nodiscard]] const QList<QPointer<QWidget>> &blocks() const { return m_blocks; }
    // The desktop row's columns; none on a phone.
    [[nodiscard]] QWidget *leftColumn() const { return m_left; }
    [[nodiscard]] QWidget *rightColumn() const { return m_right; }
    [[nodiscard]] int builds() const { return m_builds; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onChanged();
    [[nodiscard]] Shows wanted() const;
    void rebuild(Shows shows);
    [[nodiscard]] QWidget *buildLoaded(bool desktop);
    [[nodiscard]] double windowWidth() const;

    QPointer<SimulationHistoryController> m_ctrl;
    QString m_roomId;
    bool m_isSolo;
    Shows m_shows = Shows::loading;
    std::optional<Shows> m_built;
    bool m_asked = false;
    int m_builds = 0;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_scroll;
    QPointer<ui::PullToRefresh> m_pull;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QList<QPointer<QWidget>> m_blocks;
};

} // namespace kelvra
