#pragma once
// The two steps of the beta welcome in their frame: a card in the dialog, a sheet with a
// handle on narrow windows. Step 0 greets, step 1 asks where the student heard of the
// application; "Enviar" sends the chosen answer and "Pular" sends none, through the send
// action the flow is given. A successful send, or any skip, closes the modal; a failed
// send keeps it open with the error line and the choice kept.

#include "core/services/acquisition_source.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace kelvra {

class BetaFlowFooter;
class BetaSourceStep;

class BetaFlow : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<bool>(std::optional<AcquisitionSource>)>;
    static constexpr int kDialogMaxWidth = 560;
    static constexpr auto kStepChange = std::chrono::milliseconds(260);

    BetaFlow(bool asSheet, Send send, QWidget *parent = nullptr);

    [[nodiscard]] bool asSheet() const { return m_asSheet; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] std::optional<AcquisitionSource> selectedSource() const { return m_selected; }
    [[nodiscard]] bool submitting() const { return m_submitting; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] BetaFlowFooter *footer() const { return m_footer; }
    // Null until the second step is shown.
    [[nodiscard]] BetaSourceStep *sourceStep() const { return m_sourceStep; }

    // The card (or sheet) inside the shadow it draws around itself.
    [[nodiscard]] QRect cardRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void next();
    void choose(AcquisitionSource source);
    QCoro::Task<> finish(std::optional<AcquisitionSource> source);
    void render();
    void relayout();
    void contentHeightChanged();

    [[nodiscard]] QMargins stepPadding() const;
    [[nodiscard]] QMargins footerPadding() const;
    [[nodiscard]] int topSpace() const;
    [[nodiscard]] int heightCap() const;
    [[nodiscard]] int stepHeight(int innerWidth) const;

    bool m_asSheet;
    Send m_send;
    int m_step = 0;
    std::optional<AcquisitionSource> m_selected;
    bool m_submitting = false;
    bool m_failed = false;

    QScrollArea *m_scroll;
    QWidget *m_stack;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_outgoing;
    BetaSourceStep *m_sourceStep = nullptr;
    BetaFlowFooter *m_footer;
    int m_fromHeight = 0;
    ui::ValueAnimation m_heightChange{1}; // 0: the old step's height, 1: the new one's
};

} // namespace kelvra
