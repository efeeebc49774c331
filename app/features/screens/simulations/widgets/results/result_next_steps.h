#pragma once
// "E agora?": the action tiles (a rematch for rooms and duels, a short practice when
// something was missed, sharing the result card) and the links to the answer key, the
// room's statistics and the student's simulations. One room creation runs at a time:
// its tile spins and no creating tile takes taps; on success the hub's list memory is
// emptied and the new lobby replaces the results, on failure the code's message shows.
// A reply for a panel no longer shown is dropped.

#include "features/screens/simulations/models/create_room_data.h"
#include "features/screens/simulations/models/simulation_result.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigSpinner;
class SimTappable;

// What the panel asks of its owner: the two creations, the list memory, and the ways
// out (each given the panel as the context of its navigation).
struct ResultNextStepsHooks {
    using Create = std::function<QCoro::Task<SimulationResult<CreateRoomData>>(QString roomId)>;
    Create rematch;
    Create practice;
    std::function<void()> forgetListPages;
    std::function<void(QWidget *context)> share;
    std::function<void(QWidget *context, const QString &location)> go;
    std::function<void(QWidget *context, const QString &location)> push;
};

class ResultStepTile : public QWidget {
    Q_OBJECT
public:
    ResultStepTile(char32_t icon, QColor colour, QString title, QString text, QWidget *parent = nullptr);
    void setBusy(bool busy);
    void setHovered(bool hovered);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    char32_t m_icon;
    QColor m_colour;
    QString m_title;
    QString m_text;
    bool m_busy = false;
    ConfigSpinner *m_spinner;
    ui::ValueAnimation m_hover{0};
};

class ResultNavLink : public QWidget {
    Q_OBJECT
public:
    ResultNavLink(char32_t icon, QString label, QWidget *parent = nullptr);
    void setHovered(bool hovered);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    ui::ValueAnimation m_hover{0};
};

class ResultNextSteps : public QWidget {
    Q_OBJECT
public:
    enum class Busy { none, rematch, practice };

    ResultNextSteps(const SimulationResultModel &result, QString roomId, ResultNextStepsHooks hooks, QWidget *parent = nullptr);

    [[nodiscard]] static bool isMulti(const SimulationResultModel &result) { return result.membersTotal > 1; }
    [[nodiscard]] static bool hasMisses(const SimulationResultModel &result);

    [[nodiscard]] Busy busy() const { return m_busy; }
    // Tiles by title ("Revanche", "Treinar o que errei", "Compartilhar"), in order.
    [[nodiscard]] QList<SimTappable *> tiles() const { return m_tileTaps; }
    [[nodiscard]] SimTappable *tile(const QString &title) const;
    [[nodiscard]] QList<SimTappable *> links() const { return m_links; }

    // The creating tiles' work; does nothing while one runs.
    QCoro::Task<> create(Busy kind);

private:
    void setBusy(Busy busy);
    void addTile(char32_t icon, QColor colour, const QString &title, const QString &text, Busy kind, std::function<void()> onTap);

    SimulationResultModel m_result;
    QString m_roomId;
    ResultNextStepsHooks m_hooks;
    Busy m_busy = Busy::none;
    QList<SimTappable *> m_tileTaps;
    QList<ResultStepTile *> m_tileViews;
    QList<Busy> m_tileKinds;
    QList<std::function<void()>> m_tileActions;
    QList<SimTappable *> m_links;
};

} // namespace kelvra
