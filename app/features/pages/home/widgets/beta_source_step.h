#pragma once
// The beta welcome's second step: "Por onde você conheceu o Kelvra?" with the seven
// answers flowing in rows of one (sheet) or two (dialog) columns, and the error line of
// a failed send. Choosing an answer is an intent; the flow sets the selection back.

#include "core/services/acquisition_source.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class ChoiceSurface;
class ParagraphLabel;
class SelectMark;
namespace ui {
class IconGlyphView;
}

class BetaSourceStep : public QWidget {
    Q_OBJECT
public:
    explicit BetaSourceStep(int columns, QWidget *parent = nullptr);

    void setSelected(std::optional<AcquisitionSource> source);
    // Off while the answer is being sent: the answers ignore all input.
    void setAnswersEnabled(bool enabled);
    void setFailed(bool failed);
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] QList<ChoiceSurface *> answers() const { return m_answers; }
    [[nodiscard]] bool failedLineShown() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

Q_SIGNALS:
    void chosen(kelvra::AcquisitionSource source);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int answerWidth(int width) const;
    int place(int width, bool apply) const;

    int m_columns;
    ParagraphLabel *m_title;
    ParagraphLabel *m_lead;
    ParagraphLabel *m_error;
    QList<ChoiceSurface *> m_answers;
    QList<ui::IconGlyphView *> m_glyphs;
    QList<SelectMark *> m_marks;
};

} // namespace kelvra
