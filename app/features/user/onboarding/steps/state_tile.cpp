/*
 * Builds a tile that shows a state's code over its name and switches it between marked and plain.
 * The constructor lays the two labels and the mark out in one row inside the surface it inherits.
 * The tile never changes its own mark: setMarked() is the one place that does, and it moves frame,
 * mark and code colour together.
 */
#include "features/user/onboarding/steps/state_tile.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/onboarding_palette.h"
#include "core/widgets/select_mark.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kStateTileRadius = ui::radius::Card;
constexpr qreal kStateTileMark = 18;
constexpr ui::TextStyle kStateCode{18, ui::FontWeight::ExtraBold, 0.5};
constexpr ui::TextStyle kStateName{11, ui::FontWeight::Regular};

void tintStateLabel(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color); // what a label inside a button reads
    label->setPalette(pal);
}
} // namespace

StateTile::StateTile(const BrazilianState &state, QWidget *parent)
    : ChoiceSurface(nullptr, QMargins(ui::space::Px12, ui::space::Px8, ui::space::Px12, ui::space::Px8), kStateTileRadius,
                    onboarding_palette::Purple, parent),
      m_state(state), m_code(new QLabel(state.sigla)), m_mark(new SelectMark(false, false, kStateTileMark))
{
    setAccessibleLabel(state.nome);
    auto *content = new QWidget;
    // Lets presses on the labels fall through to the tile, which is the button.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_code->setFont(ui::font(kStateCode));
    tintStateLabel(m_code, ui::color::TextPrimary);
    texts->addWidget(m_code);
    auto *name = new ElidedLabel(state.nome);
    name->setFont(ui::font(kStateName));
    tintStateLabel(name, ui::color::TextMuted);
    texts->addWidget(name);
    row->addLayout(texts, 1);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    // A hidden widget takes no room in the row, so the name has the full width until the tile is
    // marked.
    m_mark->setVisible(false);
    layout()->addWidget(content);
}

void StateTile::setMarked(bool marked)
{
    setSelected(marked);
    m_mark->setSelected(marked);
    m_mark->setVisible(marked);
    // Unmarking must put the plain colour back, as the tint stays in the label's palette.
    tintStateLabel(m_code, marked ? QColor(onboarding_palette::Gold) : QColor(ui::color::TextPrimary));
}

} // namespace kelvra

#include "moc_state_tile.cpp"
