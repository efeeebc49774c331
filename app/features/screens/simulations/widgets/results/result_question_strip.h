#pragma once
// "Questão a questão": one tile per question (right, wrong, blank), on one line sized to
// the width or wrapped, and, once reference data exist, a bar above each tile with the
// share of the room that got it right and a gold tick at the expected hit rate. The
// strip asks its loader each time it is shown anew (the expected rates always, the room's
// statistics only for more than one member) and drops a reply that arrives while it is
// hidden. Any tile, and the header's "Gabarito", opens the answer key.

#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_strip_rules.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class SimSectionHeader;

// The bar above a tile: track, room fill and expected tick. It repaints only when one
// of its three inputs changes.
class ResultBarPainter : public QWidget {
    Q_OBJECT
public:
    explicit ResultBarPainter(QWidget *parent = nullptr);

    void setInputs(std::optional<qint64> roomPct, std::optional<qint64> expectedPct, bool hovered);
    [[nodiscard]] std::optional<qint64> roomPct() const { return m_room; }
    [[nodiscard]] std::optional<qint64> expectedPct() const { return m_expected; }
    [[nodiscard]] bool hovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qint64> m_room;
    std::optional<qint64> m_expected;
    bool m_hovered = false;
};

class ResultStripTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 32;
    static constexpr int kBarGap = 6;

    ResultStripTile(qint64 number, result_strip::Outcome outcome, QWidget *parent = nullptr);

    // Bar height 0 leaves the bar out (no reference data).
    void setReference(std::optional<qint64> roomPct, std::optional<qint64> expectedPct, int barHeight);
    void setHovered(bool hovered);
    [[nodiscard]] qint64 number() const { return m_number; }
    [[nodiscard]] result_strip::Outcome outcome() const { return m_outcome; }
    [[nodiscard]] ResultBarPainter *bar() const { return m_bar; }
    [[nodiscard]] QString tooltipText() const;
    [[nodiscard]] int preferredHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 m_number;
    result_strip::Outcome m_outcome;
    std::optional<qint64> m_room;
    std::optional<qint64> m_expected;
    int m_barHeight = 0;
    ResultBarPainter *m_bar;
    ui::ValueAnimation m_hover{0};
};

class ResultQuestionStrip : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<result_strip::Reference>(QString roomId, bool multi)>;

    ResultQuestionStrip(const SimulationResultModel &result, QString roomId, Loader loader, std::function<void()> openAnswerKey,
                        QWidget *parent = nullptr);
    ~ResultQuestionStrip() override;

    [[nodiscard]] const result_strip::Reference &reference() const { return m_reference; }
    [[nodiscard]] QList<ResultStripTile *> tiles() const { return m_tiles; }
    [[nodiscard]] result_strip::Layout currentLayout() const;
    [[nodiscard]] QString subtitle() const;
    // The legend entries shown, in order.
    [[nodiscard]] QStringList legend() const;
    // Loads asked for so far (one per showing).
    [[nodiscard]] int loadsStarted() const { return m_loadsStarted; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void referenceChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QCoro::Task<> load(quint64 generation);
    void applyReference();
    void rebuildLegend();

    SimulationResultModel m_result;
    QString m_roomId;
    Loader m_loader;
    std::function<void()> m_openAnswerKey;
    result_strip::Reference m_reference;
    QList<ResultStripTile *> m_tiles;
    QPointer<SimSectionHeader> m_header;
    QWidget *m_tileArea = nullptr;
    QWidget *m_legend = nullptr;
    quint64 m_generation = 0;
    int m_loadsStarted = 0;
};

} // namespace kelvra
