#pragma once
// Under a discursive olympiad question: the student writes a solution, attaches up to four
// photos, sends them for grading and reads the score, the feedback and the AI's analysis.
// A grading counts as an answered question and runs the answer-completed hook. The panel
// makes no access check of its own: refusals come back as messages.
//
//   idle       [✎ Responder questão]
//   expanded   [thumb][thumb]                    ← only with images
//              ┌ Escreva sua resolução... ──────┐
//              │                                │
//              │ 2/4 imagens          (🖼) (➤)  │
//              └────────────────────────────────┘
//   loading    ◌ Avaliando sua resposta...
//   result     38/50 pontos ▬▬▬▬▬▬▬▱▱  +8 XP
//              ✦ Análise da IA ⌄ · feedback · ↺ Responder novamente
//   error      ⚠ message · ↺ Responder novamente (back to the input, text and photos kept)

#include "core/services/picked_compressed_image.h"
#include "core/models/discursive_answer_result.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/discursive/discursive_answer_ports.h"
#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>

class QTextEdit;
class QVBoxLayout;

namespace kelvra {

class DiscursiveRoundButton;

class DiscursiveAnswerPanel : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Expanded, Loading, Result, Error };
    static constexpr int kMaxImages = 4;
    static constexpr std::chrono::milliseconds kExpandDuration{300};
    static constexpr std::chrono::milliseconds kResultFadeDuration{350};
    static constexpr std::chrono::milliseconds kFocusDelay{50};

    explicit DiscursiveAnswerPanel(QuestionModel question, QWidget *parent = nullptr,
                                   DiscursiveAnswerPorts ports = DiscursiveAnswerPorts::current());
    ~DiscursiveAnswerPanel() override;

    // The question whose id is sent; text, images and state stay as they are.
    void setQuestion(QuestionModel question);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QList<PickedCompressedImage> &images() const { return m_images; }
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] const std::optional<DiscursiveAnswerResult> &result() const { return m_result; }
    [[nodiscard]] const QString &errorMessage() const { return m_error; }
    [[nodiscard]] bool analysisOpen() const { return m_analysisOpen; }

    void expand();
    void pickImages();
    void removeImage(int position);
    void submit();
    // "Responder novamente": after a result the panel starts over empty; after an error it
    // goes back to the input with the text and images kept.
    void retry();
    void toggleAnalysis();

    static constexpr char kErrorFallback[] = "Não foi possível avaliar sua resposta. Tente novamente.";

Q_SIGNALS:
    void stateChanged(kelvra::DiscursiveAnswerPanel::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QCoro::Task<> runGrading(QPointer<DiscursiveAnswerPanel> self, DiscursiveAnswerPorts ports, QString id,
                                    std::optional<QString> text, QList<PickedCompressedImage> images);
    static QCoro::Task<> runPick(QPointer<DiscursiveAnswerPanel> self, DiscursiveAnswerPorts ports);
    void setState(State state);
    void showStateView();
    void rebuildThumbs();
    void refreshButtons();
    void fitEditor();
    void applyExpand();
    void clearAll();
    [[nodiscard]] QWidget *buildResultView();
    [[nodiscard]] QWidget *buildErrorView();
    [[nodiscard]] QWidget *buildLoadingView();

    QuestionModel m_question;
    DiscursiveAnswerPorts m_ports;
    State m_state = State::Idle;
    bool m_hasText = false;
    bool m_analysisOpen = false;
    QList<PickedCompressedImage> m_images;
    std::optional<DiscursiveAnswerResult> m_result;
    QString m_error;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_idle = nullptr;
    QWidget *m_input = nullptr;
    QWidget *m_thumbs = nullptr;
    QWidget *m_inputBox = nullptr;
    QTextEdit *m_editor = nullptr;
    QWidget *m_chipSlot = nullptr;
    DiscursiveRoundButton *m_attach = nullptr;
    DiscursiveRoundButton *m_send = nullptr;
    QPointer<QWidget> m_stateView;
    ui::ValueAnimation m_expand{0};
    ui::ValueAnimation m_resultFade{0};
};

} // namespace kelvra
