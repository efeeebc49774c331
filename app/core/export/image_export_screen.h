#pragma once
// The full-screen page that shows a shareable card exactly as it will be exported and
// runs one card action at a time on a PNG capture of that very card. Narrower than 700 px
// it has an app bar, the card and a bottom action bar; from 700 px a side panel with the
// actions, the output size and the shortcuts Ctrl+S, Ctrl+C and Esc.

#include "core/export/card_share_action.h"
#include "core/export/fitted_card_area.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class CaptureBoundary;
class CompactActionButton;
class ExportActionControl;
class ExportPageBar;
class WideActionTile;
class WideExportPanel;
class AppBarIconButton;

struct ImageExportOptions {
    QWidget *card = nullptr; // the page takes it
    qreal cardWidth = 400;
    qreal cardHeight = 640;
    qreal pixelRatio = 3;
    QString title{};
    QString subtitle{};
    QString fileBaseName{};
    QString shareText{};
    bool framed = false;
    FittedCardArea::CardWrapper cardWrapper{};
    // Unset: save, copy, story and share, in that order.
    std::optional<std::vector<std::shared_ptr<CardShareAction>>> actions{};
};

struct ImageExportRequest {
    QWidget *card = nullptr;
    QString fileBaseName{};
    QString shareText{};
    QString subtitle{};
    QString title{};
};

class ImageExportScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 700;

    explicit ImageExportScreen(ImageExportOptions options, QWidget *parent = nullptr);
    ~ImageExportScreen() override;

    // A story card (400 × 711.11 at ratio 2.7: a 1080 × 1920 PNG), framed, on top of the
    // navigator of context; completes when the page closes.
    static QCoro::Task<> push(QWidget *context, ImageExportRequest request);
    // The fields push() gives the page.
    [[nodiscard]] static ImageExportOptions storyOptions(ImageExportRequest request);

    [[nodiscard]] bool isWide() const { return width() >= kWideFrom; }
    [[nodiscard]] bool actionsResolved() const { return m_resolved; }
    [[nodiscard]] std::optional<QString> runningLabel() const { return m_running; }
    // The controls of the layout in use, in action order (none until availability is known).
    [[nodiscard]] QList<ExportActionControl *> actionControls() const;
    [[nodiscard]] CaptureBoundary *boundary() const { return m_boundary.get(); }
    [[nodiscard]] FittedCardArea *cardArea() const { return m_cardArea; }
    // "PNG de W × H px".
    [[nodiscard]] QString sizeLine() const;

    // Runs the available action with this label (ignored while one runs).
    void runAction(const QString &label);
    void closeScreen();

Q_SIGNALS:
    void closeRequested();
    // An action run has ended (whatever its outcome) and the page is idle again.
    void runFinished(const QString &label);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<> resolveActions(QPointer<ImageExportScreen> self,
                                        std::vector<std::shared_ptr<CardShareAction>> actions);
    static QCoro::Task<> runSteps(QPointer<ImageExportScreen> self, std::shared_ptr<CardShareAction> action,
                                  QPointer<CaptureBoundary> boundary, double pixelRatio);
    void setAvailable(std::vector<std::shared_ptr<CardShareAction>> available);
    void run(const std::shared_ptr<CardShareAction> &action);
    void runShortcut(QChar key);
    void finishRun();
    void updateControlStates();
    void layoutCompact();
    void layoutWide();

    ImageExportOptions m_options;
    std::unique_ptr<CaptureBoundary> m_boundary;
    std::vector<std::shared_ptr<CardShareAction>> m_actions;
    std::vector<std::shared_ptr<CardShareAction>> m_available;
    std::optional<QString> m_running;
    bool m_resolved = false;

    FittedCardArea *m_cardArea = nullptr;
    ExportPageBar *m_compactBar = nullptr;
    QList<CompactActionButton *> m_compactButtons;
    WideExportPanel *m_panel = nullptr;
    AppBarIconButton *m_wideClose = nullptr;
};

} // namespace kelvra
