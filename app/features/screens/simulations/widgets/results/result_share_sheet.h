#pragma once
// Sharing a result as an image: a preview of the story card and the export actions that
// say they are available (asked one after the other when the sheet opens; a spinner
// stands in for them until all have answered). A tapped action captures the card from
// its own boundary at three times its size (1080 × 1920) and hands the PNG over; one
// action runs at a time and its outcome is a toast while the sheet is open. From a
// 700 px window a desktop dialog (card left, actions in a column), below it a bottom
// sheet (actions in two columns).

#include "features/screens/simulations/models/simulation_result_model.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class CaptureBoundary;
class CardShareAction;
class ConfigSpinner;
class ResultShareCard;
class SimTappable;

class ResultShareActionTile : public QWidget {
    Q_OBJECT
public:
    ResultShareActionTile(const CardShareAction *action, bool running, QWidget *parent = nullptr);
    void setHovered(bool hovered);
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const CardShareAction *m_action;
    QString m_label;
    bool m_running;
    ConfigSpinner *m_spinner = nullptr;
    ui::ValueAnimation m_hover{0};
};

class ResultShareSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char kShareText[] = "Minha carta Kelvra \xF0\x9F\x94\xA5";
    static constexpr char kFileName[] = "carta";
    static constexpr double kCaptureRatio = 3;
    static constexpr int kDialogMaxWidth = 760;

    // Completes when the sheet or dialog has closed.
    static QCoro::Task<> show(QWidget *context, SimulationResultModel result);

    // windowHeight sizes the preview (the window the sheet opens over).
    ResultShareSheet(SimulationResultModel result, bool wide, QUrl webAddress, int windowHeight, QWidget *parent = nullptr);
    [[nodiscard]] static QSize previewSize(bool wide, int windowHeight);
    ~ResultShareSheet() override;

    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] CaptureBoundary *boundary() const { return m_boundary; }
    [[nodiscard]] ResultShareCard *card() const;
    // None until every candidate has answered.
    [[nodiscard]] std::optional<QStringList> availableLabels() const;
    [[nodiscard]] std::optional<QString> running() const { return m_running; }
    [[nodiscard]] QList<SimTappable *> actionTiles() const { return m_tiles; }
    [[nodiscard]] SimTappable *actionTile(const QString &label) const;
    [[nodiscard]] QWidget *preview() const { return m_preview; }

    // The tap of an action: ignored while one runs.
    QCoro::Task<> run(QString label);

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_wide; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // The wide form asks for its full preview height even while the dialog's height cap
    // keeps the preview smaller, so the preview grows back when the window does.
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void actionsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> resolveActions();
    void sizeTiles();
    // Wide: the preview at its wanted size, or smaller to fit the height the dialog gives.
    void fitPreview();
    void rebuildActions();
    [[nodiscard]] CardShareAction *find(const QString &label) const;
    [[nodiscard]] bool open() const;

    SimulationResultModel m_result;
    bool m_wide;
    std::vector<std::unique_ptr<CardShareAction>> m_candidates;
    std::optional<std::vector<CardShareAction *>> m_available;
    std::optional<QString> m_running;
    CaptureBoundary *m_boundary = nullptr;
    QWidget *m_preview = nullptr;
    QSize m_previewWanted;
    QWidget *m_actionsArea = nullptr;
    QList<SimTappable *> m_tiles;
};

} // namespace kelvra
