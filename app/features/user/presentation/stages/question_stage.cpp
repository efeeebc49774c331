/*
 * Builds the question panel once in the constructor and then changes it a single time, on the
 * first answer. Each tile's tapped signal leads to responder, which stores the pick, gives every
 * tile its final state and has the answer line show the verdict. The tiles and the answer line are
 * kept as members because responder needs them after construction.
 */
#include "features/user/presentation/stages/question_stage.h"

#include "features/user/presentation/stages/alternativa.h"
#include "features/user/presentation/stages/question_figure.h"
#include "features/user/presentation/stages/stage_chip.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_rule.h"
#include "features/user/presentation/stages/stage_text.h"
#include "features/user/presentation/stages/veredito.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kQuestionChipGap = ui::space::Px6;
constexpr int kQuestionBlockGap = ui::space::Px12;
constexpr int kQuestionAltGap = ui::space::Px6;
constexpr ui::TextStyle kQuestionNumberText{13, ui::FontWeight::Bold};
constexpr ui::TextStyle kStatementText{12.5, ui::FontWeight::Regular, 0, 1.5};

struct QuestionAlternativeText {
    char letter;
    const char *value;
};
// Letters must be unique and one must equal kCorrect, since responder matches tiles by letter and
// not by position or value.
constexpr QuestionAlternativeText kQuestionAlternatives[] = {{'A', "2"}, {'B', "3"}, {'C', "4"}, {'D', "5"}, {'E', "6"}};
} // namespace

QuestionStage::QuestionStage(QWidget *parent) : QWidget(parent)
{
    using namespace stage_palette;
    auto *panel = new StagePanel(PanelInset, Brand);
    QVBoxLayout *column = panel->column();

    auto *header = new QHBoxLayout;
    header->setSpacing(kQuestionChipGap);
    header->addWidget(new StageChip({QStringLiteral("OBMEP"), Brand, true}));
    header->addWidget(new StageChip({QStringLiteral("Nível 3"), Caption, false}));
    header->addWidget(new StageChip({QStringLiteral("2023"), Caption, false}));
    header->addStretch(1);
    auto *number = new StageText(QStringLiteral("12"), kQuestionNumberText, Lilac);
    number->setAccessibleName(QStringLiteral("Questão 12"));
    header->addWidget(number, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(kQuestionBlockGap);
    column->addWidget(new StageRule(Line));
    column->addSpacing(kQuestionBlockGap);
    column->addWidget(new StageText(QStringLiteral("A área do polígono amarelo com vértices em pontos do quadriculado é "
                                                   "30 cm². Qual é a área, em cm², de cada quadradinho do quadriculado?"),
                                    kStatementText, Primary));
    column->addSpacing(kQuestionBlockGap);
    column->addWidget(new stage::QuestionFigure);
    column->addSpacing(kQuestionBlockGap);

    auto *row = new QHBoxLayout;
    row->setSpacing(kQuestionAltGap);
    // Equal stretch factors share the row's width among the tiles. Each is connected before the
    // user can reach it, and the list keeps them in letter order.
    for (const QuestionAlternativeText &alt : kQuestionAlternatives) {
        auto *tile = new stage::Alternativa(QLatin1Char(alt.letter), QString::fromLatin1(alt.value));
        connect(tile, &stage::Alternativa::tapped, this, &QuestionStage::responder);
        row->addWidget(tile, 1);
        m_alternatives << tile;
    }
    column->addLayout(row);
    column->addSpacing(kQuestionBlockGap);
    m_answer = new stage::Veredito;
    column->addWidget(m_answer);

    m_fit = new StageFit(panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_fit);
}

// Tests for the correct letter first, so a right pick is never marked errada. Tapping B turns E to
// certa, B to errada and A, C and D to apagada, and shows a false verdict; tapping E turns E to
// certa and the other four to apagada, and shows a true one.
void QuestionStage::responder(QChar letter)
{
    // The tiles stay connected after the answer, so this check is what makes the first pick final,
    // for direct callers too.
    if (m_pick)
        return;
    m_pick = letter;
    for (stage::Alternativa *tile : std::as_const(m_alternatives)) {
        if (tile->letter() == kCorrect)
            tile->setEstado(stage::AltEstado::certa);
        else if (tile->letter() == letter)
            tile->setEstado(stage::AltEstado::errada);
        else
            tile->setEstado(stage::AltEstado::apagada);
    }
    m_answer->showVerdict(letter == kCorrect);
}

} // namespace kelvra

#include "moc_question_stage.cpp"
