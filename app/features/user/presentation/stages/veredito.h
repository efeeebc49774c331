#pragma once
// The question's answer line: the hint until a pick, then the verdict (a check or cross
// disc and one paragraph of a bold lead-in and the explanation), cross-faded.

#include "platform/ui/animation.h"

#include <QTextLayout>
#include <QWidget>
#include <memory>

namespace kelvra::stage {

class Veredito : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCrossFade{260};
    static constexpr int kHeight = 46;

    explicit Veredito(QWidget *parent = nullptr);

    static QString hint();
    static QString leadIn(bool right);
    static QString explanation();

    // Once: the line turns from the hint to the verdict.
    void showVerdict(bool right);
    [[nodiscard]] bool answered() const { return m_answered; }
    // 0 the hint alone, 1 the verdict alone.
    [[nodiscard]] double crossFade() const { return m_fade.value(); }
    // What the line says once it has settled.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutVerdict();

    bool m_answered = false;
    bool m_right = false;
    ui::ValueAnimation m_fade;
    std::unique_ptr<QTextLayout> m_verdict;
    qreal m_verdictHeight = 0;
};

} // namespace kelvra::stage
